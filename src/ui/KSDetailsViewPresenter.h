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
// Trap: hide pops the top screen, whichever it is; it does not look for the screen this presenter pushed.
#include <memory>

#include "platform/ui/NavigationController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSDetailsViewPresenter : public KSViewPresenter {
public:
    using KSViewPresenter::showViewController;

    explicit KSDetailsViewPresenter(std::shared_ptr<platform::NavigationController> navigationController)
        : navigationController_(std::move(navigationController)) {}

    const std::shared_ptr<platform::NavigationController>& navigationController() const {
        return navigationController_;
    }

    void showViewController(const std::shared_ptr<platform::ViewController>& viewController, bool animated,
                            Completion completion) override;
    void hideViewControllerAnimated(bool animated, Completion completion) override;
    KSViewPresenterType type() const override { return KSViewPresenterTypeDetails; }

    /// Runs `finishing` exactly once when the running push or pop has ended: at once when not animated or
    /// when the navigation controller has no transition coordinator, else as the coordinator's alongside
    /// completion. Nothing happens without a finishing step.
    void finalizeTransitionAnimated(bool animated, Completion finishing);

private:
    const std::shared_ptr<platform::NavigationController> navigationController_;
};

}  // namespace kestrune
