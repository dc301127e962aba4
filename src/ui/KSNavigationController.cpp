/*
 * Builds the navigation controller used for modally shown screens, and styles its bar through
 * KSAppearance when the view loads, not when `make` returns.
 */
#include "ui/KSNavigationController.h"

#include "ui/KSAppearance.h"

namespace kestrune {

std::shared_ptr<KSNavigationController> KSNavigationController::make(std::shared_ptr<platform::ViewController> root) {
    auto navigation = std::make_shared<KSNavigationController>();
    navigation->setDebugName("KSNavigationController");
    // A null root leaves the stack empty; a given root is set as the only screen, without
    // animation.
    if (root) navigation->setViewControllers({std::move(root)}, false);
    return navigation;
}

void KSNavigationController::viewDidLoad() {
    platform::NavigationController::viewDidLoad();
    KSAppearance::setupNavigationBarAppearance(navigationBar());
}

}  // namespace kestrune
