/*
 * Formats a VPN client for logs: its class name, its object address and its three members.
 */
#include "model/KSVPNNode.h"

#include <cstdio>

#include "support/KSFormat.h"

namespace kestrune {

std::string KSVPNNode::description() const {
    char address[32];
    // The address tells apart two objects whose members are equal.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return KSFormat("<%@: %@> key = %@, username = %@, publicIP = %@", "KSVPNNode", address, key_, username_, publicIP_);
}

}  // namespace kestrune
