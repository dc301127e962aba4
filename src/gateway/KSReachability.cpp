/*
 * Turns the platform's reachability reference into the framework's status codes and change
 * notifications. The factories return null when the platform gives no reference. startNotifier
 * registers a callback that posts kReachabilityChangedNotification with the object's own address
 * as sender, and the destructor unschedules it. KSReachabilityMonitor keeps one such object for
 * its host, listens only to that sender, and re-posts each change as
 * kKSReachabilityMonitorChangedNotification. Raw flags become a KSReachabilityStatus in
 * networkStatusForFlags, which internetConnectionStatus then recodes, with WWAN becoming
 * ViaCarrier.
 */
#include "gateway/KSReachability.h"

#include "platform/foundation/NetworkReachability.h"
#include "support/KSLogger.h"

namespace kestrune {

std::shared_ptr<KSReachability> KSReachability::reachabilityWithHostName(const std::string& hostName) {
    auto reference = platform::NetworkReachability::withHostName(hostName);
    if (!reference) return nullptr;
    return std::make_shared<KSReachability>(std::move(reference));
}

std::shared_ptr<KSReachability> KSReachability::reachabilityWithAddress(const platform::net::SocketAddress& address) {
    auto reference = platform::NetworkReachability::withAddress(address);
    if (!reference) return nullptr;
    return std::make_shared<KSReachability>(std::move(reference));
}

std::shared_ptr<KSReachability> KSReachability::reachabilityForInternetConnection() {
    return reachabilityWithAddress(platform::net::SocketAddress::ipv4Any());
}

KSReachability::KSReachability(std::shared_ptr<platform::NetworkReachability> reference)
    : reference_(std::move(reference)) {}

KSReachability::~KSReachability() { stopNotifier(); }

bool KSReachability::startNotifier() {
    // The weak reference keeps a destroyed object from posting. The raw pointer is only the
    // sender's identity, and it must equal the pointer the monitor observes with
    // (hostReach_.get()); it is never dereferenced.
    std::weak_ptr<KSReachability> weak = weak_from_this();
    const void* sender = this;
    const bool registered = reference_->setCallback([weak, sender](std::uint32_t) {
        if (weak.lock()) platform::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, sender);
    });
    // The reference is scheduled only once the callback is in place, so a failed registration
    // returns false and nothing is scheduled.
    if (!registered) return false;
    return reference_->scheduleOnMainRunLoop();
}

void KSReachability::stopNotifier() {
    if (reference_) reference_->unscheduleFromMainRunLoop();
}

std::int64_t KSReachability::currentReachabilityStatus() const {
    std::uint32_t flags = 0;
    // When the flags cannot be read, the host counts as not reachable.
    if (!reference_->getFlags(flags)) return KSReachabilityStatusNotReachable;
    return networkStatusForFlags(flags);
}

bool KSReachability::connectionRequired() const {
    std::uint32_t flags = 0;
    // When the flags cannot be read, the answer is that no connection is required.
    if (!reference_->getFlags(flags)) return false;
    return (flags & platform::kReachabilityFlagConnectionRequired) != 0;
}

std::int64_t KSReachability::networkStatusForFlags(std::uint32_t flags) {
    using namespace platform;
    // The order of the checks matters. For example, Reachable|IsWWAN gives WWAN whatever else is
    // set. Reachable|ConnectionRequired|ConnectionOnTraffic without InterventionRequired gives
    // WiFi, while Reachable|ConnectionRequired alone falls through to NotReachable.
    if ((flags & kReachabilityFlagReachable) == 0) return KSReachabilityStatusNotReachable;
    if ((flags & kReachabilityFlagIsWWAN) != 0) return KSReachabilityStatusReachableViaWWAN;
    if ((flags & (kReachabilityFlagConnectionOnTraffic | kReachabilityFlagConnectionOnDemand)) != 0 &&
        (flags & kReachabilityFlagInterventionRequired) == 0)
        return KSReachabilityStatusReachableViaWiFi;
    return (flags & kReachabilityFlagConnectionRequired) == 0 ? KSReachabilityStatusReachableViaWiFi
                                                               : KSReachabilityStatusNotReachable;
}

KSReachabilityMonitor::~KSReachabilityMonitor() { unsetHost(); }

void KSReachabilityMonitor::setHost(const std::string& hostName) {
    KSLogDebug("Setting host '%@' for testing reachability.", hostName);
    // Any earlier host and its observer are dropped first, so at most one host is watched. If the
    // name yields no reference, the monitor is left with no host and reports NotReachable.
    unsetHost();
    hostReach_ = KSReachability::reachabilityWithHostName(hostName);
    if (!hostReach_) return;
    std::weak_ptr<KSReachabilityMonitor> weak = weak_from_this();
    // The observer filters on this host object's pointer, the same one startNotifier uses as
    // sender. The weak capture keeps a late post from reaching a destroyed monitor.
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        kReachabilityChangedNotification, hostReach_.get(), [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->reachabilityChanged();
        });
    // The observer is registered before the notifier starts, so the platform's first report
    // already reaches reachabilityChanged.
    hostReach_->startNotifier();
}

void KSReachabilityMonitor::unsetHost() {
    if (!hostReach_) return;
    // The observer is removed before hostReach_ is released; releasing it runs ~KSReachability,
    // which unschedules the reference.
    if (observer_) platform::NotificationCenter::defaultCenter().removeObserver(*observer_);
    observer_.reset();
    hostReach_.reset();
}

void KSReachabilityMonitor::reachabilityChanged() {
    KSLogDebug("Reachability Changed: %@", stringForStatus(internetConnectionStatus()));
    // The post carries the monitor itself as sender, so listeners can tell monitors apart.
    platform::NotificationCenter::defaultCenter().post(kKSReachabilityMonitorChangedNotification, this);
}

std::int64_t KSReachabilityMonitor::internetConnectionStatus() const {
    if (!hostReach_) return KSInternetConnectionStatusNotReachable;
    // KSReachabilityStatus and KSInternetConnectionStatus use different numbers for the same
    // states (WiFi is 1 in one and 2 in the other), so the mapping must go case by case.
    switch (hostReach_->currentReachabilityStatus()) {
        case KSReachabilityStatusReachableViaWWAN:
            return KSInternetConnectionStatusViaCarrier;
        case KSReachabilityStatusReachableViaWiFi:
            return KSInternetConnectionStatusViaWiFi;
        default:
            return KSInternetConnectionStatusNotReachable;
    }
}

std::string KSReachabilityMonitor::stringForStatus(std::int64_t status) {
    switch (status) {
        case KSInternetConnectionStatusNotReachable:
            return "Not reachable";
        case KSInternetConnectionStatusViaCarrier:
            return "Via carrier";
        case KSInternetConnectionStatusViaWiFi:
            return "Via WiFi";
        default:
            return "Unknown";
    }
}

}  // namespace kestrune
