#include "flows/rename/KSEditStepActivity.h"

#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSModalViewPresenter.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSEditStepActivity::show(const std::shared_ptr<platform::ViewController>& screen, const std::string& description,
                              const std::string& analyticsState, std::function<void()> shown) {
    auto activity = KSCommonViewControllersFactory::activityViewController();
    if (!activity || !screen) {
        if (shown) shown();
        return;
    }
    activity->setActivityDescription(description);
    activity->setAnalyticsState(analyticsState);
    overlay_ = KSOverlayViewController::makeInstanceWithChildViewController(activity);
    presenter_ = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(screen);
    auto once = std::make_shared<std::function<void()>>(std::move(shown));
    auto run = [once] {
        auto shown = std::move(*once);
        *once = nullptr;
        if (shown) shown();
    };
    presenter_->showViewControllerWhenTheWayIsFree(overlay_, true, run, run);
}

void KSEditStepActivity::hide(std::function<void()> completion) {
    auto presenter = std::move(presenter_);
    presenter_ = nullptr;
    overlay_ = nullptr;
    if (!presenter) {
        if (completion) completion();
        return;
    }
    presenter->hideViewControllerAnimated(true, [presenter, completion] {
        if (completion) completion();
    });
}

}  // namespace kestrune
