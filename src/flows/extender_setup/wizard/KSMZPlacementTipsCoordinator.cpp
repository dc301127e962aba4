#include "flows/extender_setup/wizard/KSMZPlacementTipsCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSConnectionTestIntroCoordinator.h"
#include "flows/extender_setup/wizard/KSMZConnectionTipsCoordinator.h"

namespace kestrune {

void KSMZPlacementTipsCoordinator::start() {
    auto screen = KSMZViewControllersFactory::placementTipsViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSMZPlacementTipsCoordinator>(shared_from_this());
    screen->viewModel = std::make_shared<KSMZPlacementTipsViewModel>(services ? services->session() : nullptr);
    auto weak = weakFromThisAs<KSMZPlacementTipsCoordinator>();
    showInSwipableContainer(screen, true, [weak] {
        auto self = weak.lock();
        if (self && self->onScreenDidShow) {
            auto shown = self->onScreenDidShow;
            shown();
        }
    });
}

void KSMZPlacementTipsCoordinator::wizardNavigationNextDidPress() {
    const auto type = services ? services->session()->connectionType() : 0;
    if (type == KSMZConnectionTypeEthernet) {
        runConnectionTipsFlow();
    } else {
        runConnectionTestFlow();
    }
}

void KSMZPlacementTipsCoordinator::runConnectionTipsFlow() {
    runNextStep(std::make_shared<KSMZConnectionTipsCoordinator>(viewPresenter, services));
}

void KSMZPlacementTipsCoordinator::runConnectionTestFlow() {
    runNextStep(std::make_shared<KSConnectionTestIntroCoordinator>(viewPresenter, services));
}

}  // namespace kestrune
