#pragma once
// What the host app implements: the logger that receives the framework's log lines, the listener that receives
// analytics paths, and the delegate that answers device icons and the remote connectivity state.
// The framework holds each of them weakly: the host keeps them alive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Image;
}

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

/// The host's delegate. Both operations are optional: a delegate answers whether it implements each one, and
/// the framework asks before it calls (a missing operation means "no icon" or "no remote tunnel").
class KSClientDelegate {
public:
    virtual ~KSClientDelegate() = default;

    virtual bool respondsToIconForDeviceType() const { return false; }
    /// The icon for a lower-case device-type key, or null.
    virtual std::shared_ptr<platform::Image> iconForDeviceType(const std::string& deviceType) { return nullptr; }

    virtual bool respondsToCheckConnectivityWithCompletion() const { return false; }
    /// Answers a KSRemoteConnectivityState through the callback, on any thread, once.
    virtual void checkConnectivityWithCompletion(std::function<void(std::uint64_t state)> completion) {}
};

}  // namespace kestrune
