#include "flows/rename/KSEditStepActivity.h"

#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"

namespace kestrune {

std::shared_ptr<platform::ViewController> ks_presentEditStepActivity(const std::shared_ptr<platform::ViewController>& screen,
                                                                     const std::string& description,
                                                                     const std::string& analyticsState,
                                                                     std::function<void()> completion) {
    auto activity = KSCommonViewControllersFactory::activityViewController();
    if (!activity || !screen) {
        if (completion) completion();
        return nullptr;
    }
    activity->setActivityDescription(description);
    activity->setAnalyticsState(analyticsState);
    auto overlay = KSOverlayViewController::makeInstanceWithChildViewController(activity);
    screen->present(overlay, true, [completion] {
        if (completion) completion();
    });
    return overlay;
}

void ks_dismissEditStepActivity(const std::shared_ptr<platform::ViewController>& overlay, std::function<void()> cleared,
                                std::function<void()> completion) {
    if (!overlay || !overlay->presentingViewController()) {  // never shown, or gone with the step under it
        if (cleared) cleared();
        if (completion) completion();
        return;
    }
    overlay->dismiss(true, [cleared, completion] {
        if (cleared) cleared();
        if (completion) completion();
    });
}

}  // namespace kestrune
