#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/UIReport.h"
#include "ui/KSDetailsViewPresenter.h"
#include "ui/KSModalViewPresenter.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

namespace {

/// The end of one transition: ends ignoring touches, then calls the caller's completion; runs once only.
class TransitionEnd {
public:
    static std::shared_ptr<TransitionEnd> begin(KSViewPresenterProtocol::Completion completion) {
        platform::Application::shared().beginIgnoringInteractionEvents();
        auto end = std::make_shared<TransitionEnd>();
        end->completion_ = std::move(completion);
        return end;
    }
    bool isDone() const { return done_; }
    /// The change ended: touches come back, then the completion runs.
    void finish() {
        if (done_) return;
        done_ = true;
        platform::Application::shared().endIgnoringInteractionEvents();
        auto completion = std::move(completion_);
        completion_ = nullptr;
        if (completion) completion();
    }
    /// The change never started: touches come back, the completion is dropped.
    void abandon() {
        if (done_) return;
        done_ = true;
        completion_ = nullptr;
        platform::Application::shared().endIgnoringInteractionEvents();
    }

private:
    bool done_ = false;
    KSViewPresenterProtocol::Completion completion_;
};

}  // namespace

// --- modal ---

void KSModalViewPresenter::showViewController(const std::shared_ptr<platform::ViewController>& viewController,
                                              bool animated, Completion completion) {
    auto end = TransitionEnd::begin(std::move(completion));
    if (!presentingViewController_ || !viewController) return end->abandon();
    const auto refusedBefore = platform::UIReport::count("presentation");
    presentingViewController_->present(viewController, animated, [end] { end->finish(); });
    if (!end->isDone() && platform::UIReport::count("presentation") > refusedBefore) end->abandon();
}

void KSModalViewPresenter::hideViewControllerAnimated(bool animated, Completion completion) {
    auto end = TransitionEnd::begin(std::move(completion));
    if (!presentingViewController_) return end->finish();
    const auto refusedBefore = platform::UIReport::count("dismissal");
    presentingViewController_->dismiss(animated, [end] { end->finish(); });
    if (!end->isDone() && platform::UIReport::count("dismissal") > refusedBefore) end->finish();
}

namespace {
bool presentsAnother(const platform::ViewController& presenting) {
    return const_cast<platform::ViewController&>(presenting).rootAncestor()->presentedViewController() != nullptr;
}
}  // namespace

bool KSModalViewPresenter::canPresentNow() const {
    return presentingViewController_ && presentingViewController_->isAppeared() &&
           !presentsAnother(*presentingViewController_);
}

bool KSModalViewPresenter::canPresentLater() const {
    if (!presentingViewController_ || canPresentNow()) return false;
    const auto state = presentingViewController_->appearanceState();
    if (state == platform::AppearanceState::Appearing || state == platform::AppearanceState::Disappearing) return true;
    return presentsAnother(*presentingViewController_);
}

void KSModalViewPresenter::performWhenPresentationCanGo(std::weak_ptr<const void> owner, std::function<void()> present,
                                                        std::function<void()> gone) const {
    if (canPresentNow()) {
        if (present) present();
        return;
    }
    if (!canPresentLater()) {
        if (gone) gone();
        return;
    }
    auto presenter = std::make_shared<KSModalViewPresenter>(presentingViewController_);
    platform::DispatchQueue::main()->after(kPresentationRecheckInterval, [presenter, owner, present, gone] {
        if (owner.expired()) return;  // whoever waited has gone: nothing is shown
        presenter->performWhenPresentationCanGo(owner, present, gone);
    });
}

// --- details ---

void KSDetailsViewPresenter::showViewController(const std::shared_ptr<platform::ViewController>& viewController,
                                                bool animated, Completion completion) {
    auto end = TransitionEnd::begin(std::move(completion));
    if (!navigationController_ || !viewController) return end->abandon();
    navigationController_->pushViewController(viewController, animated);
    finalizeTransitionAnimated(animated, [end] { end->finish(); });
}

void KSDetailsViewPresenter::hideViewControllerAnimated(bool animated, Completion completion) {
    auto end = TransitionEnd::begin(std::move(completion));
    if (!navigationController_) return end->finish();
    navigationController_->popViewController(animated);
    finalizeTransitionAnimated(animated, [end] { end->finish(); });
}

void KSDetailsViewPresenter::finalizeTransitionAnimated(bool animated, Completion finishing) {
    if (!finishing) return;
    auto once = std::make_shared<Completion>(std::move(finishing));
    auto run = [once](const platform::TransitionContext&) {
        if (!*once) return;
        auto step = std::move(*once);
        *once = nullptr;
        step();
    };
    if (!animated) return run({});
    auto coordinator = navigationController_ ? navigationController_->transitionCoordinator() : nullptr;
    if (!coordinator || !coordinator->animateAlongsideTransition(nullptr, run)) run({});
}

// --- factory ---

std::shared_ptr<KSDetailsViewPresenter> KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(
    std::shared_ptr<platform::NavigationController> navigationController) {
    return std::make_shared<KSDetailsViewPresenter>(std::move(navigationController));
}

std::shared_ptr<KSModalViewPresenter> KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(
    std::shared_ptr<platform::ViewController> presentingViewController) {
    return std::make_shared<KSModalViewPresenter>(std::move(presentingViewController));
}

std::shared_ptr<KSViewPresenterProtocol> KSViewPresenterFactory::makeViewPresenterWithViewController(
    const std::shared_ptr<platform::ViewController>& viewController, std::int64_t type) {
    if (!viewController) return nullptr;
    switch (type) {
        case KSViewPresenterTypeDetails: {
            auto navigation = viewController->navigationController();
            if (!navigation) return nullptr;
            return makeDetailsPresenterWithNavigationController(std::move(navigation));
        }
        case KSViewPresenterTypeModal:
            return makeModalPresenterWithPresentingViewController(viewController);
        default:
            return nullptr;
    }
}

}  // namespace kestrune
