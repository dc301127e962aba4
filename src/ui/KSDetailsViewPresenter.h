#pragma once
// The presenter that pushes on a navigation controller and pops its top screen.
//
//   auto presenter = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
//   presenter->showViewController(container, true, [] { /* after the push ended */ });
//   presenter->hideViewControllerAnimated(false, [] { /* at once */ });
//
// Touches are ignored from each call until the change has ended. An animated change finishes through the
// navigation controller's transition coordinator (its alongside completion); a change without one (not
// animated, refused, or a pop at the root) finishes at once.
//
// A presenter of a launch (setFlowScope, the root presenter the client makes on the host's navigation controller,
// which all the launch's steps share) acts on its launch's screens only, wherever they stand: every screen it
// pushes carries the launch (the screen's owner), and
// - show pushes on top; while a newer launch's screens stand on top, it puts the screen under them instead, on top
//   of the rest, without moving what the user sees (it is there when the newer launch has ended);
// - hide pops the launch's top screen: when it is on top, as a pop; when a newer launch's screens stand above it,
//   it takes it out from under them without touching theirs; when none of the launch's screens is left, it does
//   nothing. Either way the completion runs once.
// - hide naming a screen (hideViewController(screen, ...), what a step uses to close its own screen whenever the
//   close comes: an answer, an overlay's OK) takes away that screen and the screens its launch pushed above it
//   since (a rename step over the details goes with them), first dismissing what its launch presents over the
//   navigation controller; screens of another launch (and the host's) stay where they are. As a pop when the top
//   screen goes, else without moving what the user sees; nothing when the screen is no longer on the stack.
//
//   presenter->hideViewController(detailsContainer, true, [weakSelf] { /* details and rename screen gone */ });
// A presenter of no launch (a wizard's own navigation controller, tests) pushes on top and pops the top screen.
//
// The completion runs entered in the launch's scope (else in the scope current at the call).
#include <memory>

#include "platform/ui/NavigationController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSFlowScope;

class KSDetailsViewPresenter : public KSViewPresenter {
public:
    using KSViewPresenter::hideViewController;
    using KSViewPresenter::showViewController;

    explicit KSDetailsViewPresenter(std::shared_ptr<platform::NavigationController> navigationController)
        : navigationController_(std::move(navigationController)) {}

    const std::shared_ptr<platform::NavigationController>& navigationController() const {
        return navigationController_;
    }

    void showViewController(const std::shared_ptr<platform::ViewController>& viewController, bool animated,
                            Completion completion) override;
    void hideViewControllerAnimated(bool animated, Completion completion) override;
    void hideViewController(const std::shared_ptr<platform::ViewController>& viewController, bool animated,
                            Completion completion) override;
    KSViewPresenterType type() const override { return KSViewPresenterTypeDetails; }

    /// The launch whose screens this presenter shows and hides (see above); null: none.
    const std::shared_ptr<KSFlowScope>& flowScope() const { return flowScope_; }
    void setFlowScope(std::shared_ptr<KSFlowScope> scope) { flowScope_ = std::move(scope); }

    /// Runs `finishing` exactly once when the running push or pop has ended: at once when not animated or
    /// when the navigation controller has no transition coordinator, else as the coordinator's alongside
    /// completion. Nothing happens without a finishing step.
    void finalizeTransitionAnimated(bool animated, Completion finishing);

private:
    /// The launch's top screen on the stack, if any.
    std::shared_ptr<platform::ViewController> topScreenOfTheLaunch() const;
    /// Where a screen of the launch goes under a newer launch's screens; the stack's size when nothing newer stands
    /// on top.
    std::size_t placeUnderNewerLaunches() const;

    const std::shared_ptr<platform::NavigationController> navigationController_;
    std::shared_ptr<KSFlowScope> flowScope_;
};

}  // namespace kestrune
