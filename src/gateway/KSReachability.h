#pragma once
// Whether a host can be reached, and whether over Wi-Fi. KSReachability wraps the platform's reachability
// reference for one host or address and posts kReachabilityChangedNotification on each change (on the main
// thread). KSReachabilityMonitor watches one host, re-posts changes as kKSReachabilityMonitorChangedNotification
// and answers the status in the framework's own coding.
//
//   monitor->setHost("harbex.home");   // no report now; the first comes with the platform's first report
//   monitor->internetConnectionStatus() == KSInternetConnectionStatusViaWiFi
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NetworkInterfaces.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform {
class NetworkReachability;
}

namespace kestrune {

inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";
inline constexpr const char* kKSReachabilityMonitorChangedNotification = "kKSReachabilityMonitorChangedNotification";

enum KSReachabilityStatus : std::int64_t {
    KSReachabilityStatusNotReachable = 0,
    KSReachabilityStatusReachableViaWiFi = 1,
    KSReachabilityStatusReachableViaWWAN = 2,
};

enum KSInternetConnectionStatus : std::int64_t {
    KSInternetConnectionStatusNotReachable = 0,
    KSInternetConnectionStatusViaCarrier = 1,
    KSInternetConnectionStatusViaWiFi = 2,
};

class KSReachability : public std::enable_shared_from_this<KSReachability> {
public:
    static std::shared_ptr<KSReachability> reachabilityWithHostName(const std::string& hostName);
    static std::shared_ptr<KSReachability> reachabilityWithAddress(const platform::net::SocketAddress& address);
    /// The IPv4 zero address: whether the phone has a connection at all.
    static std::shared_ptr<KSReachability> reachabilityForInternetConnection();

    explicit KSReachability(std::shared_ptr<platform::NetworkReachability> reference);
    ~KSReachability();

    bool startNotifier();
    void stopNotifier();
    std::int64_t currentReachabilityStatus() const;
    bool connectionRequired() const;
    static std::int64_t networkStatusForFlags(std::uint32_t flags);

private:
    std::shared_ptr<platform::NetworkReachability> reference_;
};

class KSReachabilityMonitor : public std::enable_shared_from_this<KSReachabilityMonitor> {
public:
    KSReachabilityMonitor() = default;
    ~KSReachabilityMonitor();

    void setHost(const std::string& hostName);
    void unsetHost();
    void reachabilityChanged();
    std::int64_t internetConnectionStatus() const;
    static std::string stringForStatus(std::int64_t status);

private:
    std::shared_ptr<KSReachability> hostReach_;
    std::optional<platform::NotificationCenter::ObserverToken> observer_;
};

}  // namespace kestrune
