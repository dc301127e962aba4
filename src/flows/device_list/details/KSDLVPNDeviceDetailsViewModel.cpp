/*
 * Reads the client's user name and public address from the node, giving an empty string when the
 * node is null or lacks the value.
 */
#include "flows/device_list/details/KSDLVPNDeviceDetailsViewModel.h"

#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

std::string KSDLVPNDeviceDetailsViewModel::headerTitle() const {
    return KSCommonViewControllersFactory::localizedString("deviceDetailsInformationHeader");
}

std::string KSDLVPNDeviceDetailsViewModel::username() const {
    return vpnNode_ ? vpnNode_->username().value_or("") : std::string();
}

std::string KSDLVPNDeviceDetailsViewModel::ipv4() const {
    return vpnNode_ ? vpnNode_->publicIP().value_or("") : std::string();
}

}  // namespace kestrune
