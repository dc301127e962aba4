#pragma once
// The presenter that presents modally on one screen and dismisses whatever that screen presents.
//
//   auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(screen);
//   presenter->showViewController(KSNavigationController::make(step), true, nullptr);
//   presenter->hideViewControllerAnimated(true, [] { /* the modal screen is gone */ });
//
// Touches are ignored from each call until its change has ended, then the completion runs.
//
// What it shows works for its launch (flowScope(): the one set on it, else the presenting screen's), whatever it is
// presented on: a presenter on a screen of no launch (the host's navigation controller) is told whose it is.
//
//   auto overlay = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(hostNavigation);
//   overlay->setFlowScope(KSFlowScope::ofScreen(detailsScreen.get()));
//
// Flows show their overlays, questions and loaders with showViewControllerWhenTheWayIsFree instead: it waits
// (KSPresentationWait, no touches ignored meanwhile) until the presenting screen is on screen, its root
// presents nothing and no other launch's screen stands above the presenter's launch's (a covered launch waits
// until its screen is on top again), and ties what it shows to that screen: when the screen leaves for good
// (popped, its flow ended) before the presentation could go, or while what it showed is still up, that screen is
// dismissed and `gone` runs instead of any later news.
//
//   presenter->showViewControllerWhenTheWayIsFree(overlay, true, [] { /* shown */ }, [] { /* screen gone */ });
//   presenter->hideViewControllerAnimated(true, [] { /* the overlay is gone, or was never shown */ });
//
// Traps:
// - hide dismisses what this presenter showed (with whatever is presented over it) once no presentation or
//   dismissal runs; a waiting show is dropped instead. A presenter that showed nothing dismisses the presenting
//   screen's presented screen, unless that screen belongs to another launch than the presenting one (then, and
//   with nothing presented, the hide completes at once).
// - A presentation the platform refuses (the screen already presents one, or is not on screen) still ends
//   ignoring touches at once; its completion is not called, since nothing was shown.
// - A hide with nothing to dismiss ends ignoring touches and calls the completion at once: what the caller
//   waits for (no screen shown) already holds.
#include <functional>
#include <memory>

#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSFlowScope;
class KSPresentationWait;

class KSModalViewPresenter : public KSViewPresenter, public std::enable_shared_from_this<KSModalViewPresenter> {
public:
    using KSViewPresenter::hideViewController;
    using KSViewPresenter::showViewController;

    explicit KSModalViewPresenter(std::shared_ptr<platform::ViewController> presentingViewController)
        : presentingViewController_(std::move(presentingViewController)) {}
    ~KSModalViewPresenter() override;

    const std::shared_ptr<platform::ViewController>& presentingViewController() const {
        return presentingViewController_;
    }

    void showViewController(const std::shared_ptr<platform::ViewController>& viewController, bool animated,
                            Completion completion) override;
    void showViewControllerWhenTheWayIsFree(const std::shared_ptr<platform::ViewController>& viewController,
                                            bool animated, Completion completion, Completion gone) override;
    void hideViewControllerAnimated(bool animated, Completion completion) override;
    KSViewPresenterType type() const override { return KSViewPresenterTypeModal; }
    bool isWaitingToShow() const override;

    /// The launch what this presenter shows works for: the one set, else the presenting screen's (null: none).
    std::shared_ptr<KSFlowScope> flowScope() const;
    void setFlowScope(std::shared_ptr<KSFlowScope> scope) { flowScope_ = std::move(scope); }

private:
    void present(const std::shared_ptr<platform::ViewController>& viewController, bool animated, Completion completion);
    void presentingScreenDidGo();
    void stopWaiting();

    const std::shared_ptr<platform::ViewController> presentingViewController_;
    std::weak_ptr<platform::ViewController> shown_;  // what this presenter showed last
    bool hasShown_ = false;
    std::shared_ptr<KSPresentationWait> showWait_;   // a show waiting for the way
    std::shared_ptr<KSPresentationWait> goneWatch_;  // the presenting screen, while a show waits or is up
    Completion gone_;
    std::shared_ptr<KSFlowScope> flowScope_;
};

}  // namespace kestrune
