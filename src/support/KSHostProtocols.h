#pragma once
// What the host app implements: the logger that receives the framework's log lines, the listener that receives
// analytics paths, and the delegate that answers device icons and the remote connectivity state.
// The framework holds each of them weakly: the host keeps them alive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kestrune {

/// Receives one formatted log line per call: "DEBUG: <function>. <text>".
class KSClientLogger {
public:
    virtual ~KSClientLogger() = default;
    virtual void ks_logDebug(const std::string& line) = 0;
    virtual void ks_logInfo(const std::string& line) = 0;
    virtual void ks_logError(const std::string& line) = 0;
};

/// Receives analytics paths such as "Internet/Harbex/DeviceList" and "Internet/Harbex/DeviceList/Back".
class KSClientListener {
public:
    virtual ~KSClientListener() = default;
    virtual void reportAnalyticsState(const std::string& path) = 0;
    virtual void reportAnalyticsAction(const std::string& path) = 0;
};

enum KSRemoteConnectivityState : std::uint64_t {
    KSRemoteConnectivityStateNoConnection = 0,
    KSRemoteConnectivityStateLocal = 1,
    KSRemoteConnectivityStateLocalDifferentHarbex = 2,
    KSRemoteConnectivityStateRemote = 3,
};

}  // namespace kestrune
