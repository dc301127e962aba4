#pragma once
// The navigation controller in which the framework wraps screens that it shows modally, so that they have a
// styled bar (the framework's title font and colour).
//
//   auto nav = KSNavigationController::make(container);
//   presenter->showViewController(nav);
//
// Trap: the style is applied when the view loads (first view() access or first appearance), not at make().
#include <memory>

#include "platform/ui/NavigationController.h"

namespace kestrune {

class KSNavigationController : public platform::NavigationController {
public:
    static std::shared_ptr<KSNavigationController> make(std::shared_ptr<platform::ViewController> root = nullptr);
    void viewDidLoad() override;
};

}  // namespace kestrune
