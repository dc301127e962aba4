#pragma once
// The model of the older VPN client details: the client's user name and public address.
//
//   auto model = std::make_shared<KSDLVPNDeviceDetailsViewModel>(vpnNode);
//   model->onBackDidPress = [weakCoordinator] { ... };
//   model->title();   // the user name
//   model->ipv4();    // the public address, or "" when the gateway gave none
#include <functional>
#include <memory>
#include <string>

#include "model/KSVPNNode.h"

namespace kestrune {

class KSDLVPNDeviceDetailsViewModel {
public:
    explicit KSDLVPNDeviceDetailsViewModel(std::shared_ptr<KSVPNNode> vpnNode) : vpnNode_(std::move(vpnNode)) {}

    const std::shared_ptr<KSVPNNode>& vpnNode() const { return vpnNode_; }
    std::string title() const { return username(); }
    std::string headerTitle() const;
    std::string username() const;
    std::string ipv4() const;

    std::function<void()> onBackDidPress;

private:
    const std::shared_ptr<KSVPNNode> vpnNode_;
};

}  // namespace kestrune
