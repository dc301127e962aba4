#include "gateway/KSGatewaySettings.h"

#include <mutex>

namespace kestrune {
namespace {
constexpr const char* kDefaultGatewayHost = "harbex.home";
constexpr const char* kDefaultTunnelLoopbackHost = "localhost";

std::mutex gMutex;
std::string gGatewayHost = kDefaultGatewayHost;
std::string gTunnelLoopbackHost = kDefaultTunnelLoopbackHost;
}  // namespace

std::string KSGatewaySettings::gatewayHost() {
    std::lock_guard lock(gMutex);
    return gGatewayHost;
}
void KSGatewaySettings::setGatewayHost(const std::string& host) {
    std::lock_guard lock(gMutex);
    gGatewayHost = host;
}
std::string KSGatewaySettings::tunnelLoopbackHost() {
    std::lock_guard lock(gMutex);
    return gTunnelLoopbackHost;
}
void KSGatewaySettings::setTunnelLoopbackHost(const std::string& host) {
    std::lock_guard lock(gMutex);
    gTunnelLoopbackHost = host;
}
std::string KSGatewaySettings::hostNameWithoutPort(const std::string& host) {
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string::npos) return host;
        return host.substr(1, close - 1);
    }
    const auto colon = host.find(':');
    if (colon == std::string::npos || host.find(':', colon + 1) != std::string::npos) return host;
    return host.substr(0, colon);
}

void KSGatewaySettings::reset() {
    std::lock_guard lock(gMutex);
    gGatewayHost = kDefaultGatewayHost;
    gTunnelLoopbackHost = kDefaultTunnelLoopbackHost;
}

}  // namespace kestrune
