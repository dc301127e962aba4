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
void KSGatewaySettings::reset() {
    std::lock_guard lock(gMutex);
    gGatewayHost = kDefaultGatewayHost;
    gTunnelLoopbackHost = kDefaultTunnelLoopbackHost;
}

}  // namespace kestrune
