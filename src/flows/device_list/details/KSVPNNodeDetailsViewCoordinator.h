#pragma once
// The details step of a VPN client, on the static details pattern: a static table of the list row's values
// (KSVPNNodeDetailsViewModel), Back and swipe back ending the step.
//
//   auto vpn = std::make_shared<KSVPNNodeDetailsViewCoordinator>(pushPresenter, client);
//   vpn->finishFlow = [weakSelf, weakVpn] { ... silent refresh ... };
#include <memory>

#include "flows/device_list/details/KSStaticDetailsViewCoordinator.h"
#include "flows/device_list/details/KSVPNNodeDetailsViewModel.h"

namespace kestrune {

class KSVPNNodeDetailsViewCoordinator : public KSStaticDetailsViewCoordinator {
public:
    KSVPNNodeDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                    std::shared_ptr<KSVPNNode> vpnNode)
        : KSStaticDetailsViewCoordinator(std::move(viewPresenter)), node(std::move(vpnNode)) {}
    const std::shared_ptr<KSVPNNode> node;

protected:
    std::shared_ptr<KSStaticDetailsViewModel> makeViewModel() override {
        return std::make_shared<KSVPNNodeDetailsViewModel>(node, "DeviceList/DeviceDetails");
    }
};

}  // namespace kestrune
