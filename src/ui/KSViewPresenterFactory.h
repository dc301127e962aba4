#pragma once
// Makes view presenters.
//
//   auto root = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(hostNavigation);
//   auto modal = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(screen);
//   auto any = KSViewPresenterFactory::makeViewPresenterWithViewController(screen, KSViewPresenterTypeDetails);
//
// Trap: makeViewPresenterWithViewController answers nullptr for type 2 when the screen has no navigation
// controller, and for any type other than 1 and 2; callers test the answer before using it.
#include <memory>

#include "platform/ui/NavigationController.h"
#include "ui/KSDetailsViewPresenter.h"
#include "ui/KSModalViewPresenter.h"

namespace kestrune {

class KSViewPresenterFactory {
public:
    static std::shared_ptr<KSDetailsViewPresenter> makeDetailsPresenterWithNavigationController(
        std::shared_ptr<platform::NavigationController> navigationController);
    static std::shared_ptr<KSModalViewPresenter> makeModalPresenterWithPresentingViewController(
        std::shared_ptr<platform::ViewController> presentingViewController);
    static std::shared_ptr<KSViewPresenterProtocol> makeViewPresenterWithViewController(
        const std::shared_ptr<platform::ViewController>& viewController, std::int64_t type);
};

}  // namespace kestrune
