#pragma once
// Reachability: can a host (or an address) be reached from the phone, and over which path? A reference
// watches one target and reports its flags on the main queue whenever they change.
//
//   auto reach = platform::NetworkReachability::withHostName("gateway.home");   // null for an empty name
//   reach->setCallback([weak = std::weak_ptr(owner)](std::uint32_t flags) { ... });  // on the main queue
//   reach->scheduleOnMainRunLoop();     // first report comes later, asynchronously; then one per change
//   std::uint32_t flags = 0;
//   if (reach->getFlags(flags) && (flags & kReachabilityFlagReachable)) { ... }
//   reach->unscheduleFromMainRunLoop(); // no report after this, not even one already queued
//
// Where the answers come from:
// - SimulatedNetwork, when set (tests and the simulated phone): the phone is on the home Wi-Fi, on the
//   cellular network only, or offline, and a list of hosts (names or address texts) is reachable. Every
//   change of it makes each scheduled reference report its new flags (when they changed).
// - Otherwise the system, on Linux: a host is reachable when it resolves and an interface other than
//   loopback is up (an address that resolves only to loopback is always reachable). Any such path counts as
//   Wi-Fi; only when every usable interface is cellular ("pdp_ip0", a Linux "wwan*") is the cellular flag
//   set. Lookups honour net::setSimulatedHosts and net::setSimulatedInterfaces. Scheduled references look
//   again every 5 s of real time (not under a mock clock).
//
// Traps:
// - getFlags() of a host name may block on the system resolver (not with SimulatedNetwork). Scheduled
//   evaluations of the system backend run on a global queue, never on the main queue.
// - The callback is called on the main queue; if it captures its owner it must capture it weakly.
// - SimulatedNetwork is process-wide: a test that sets it resets it (ScopedSimulatedNetwork does).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NetworkInterfaces.h"

namespace platform {

// Reachability flag bits, as the phone platform numbers them.
inline constexpr std::uint32_t kReachabilityFlagTransientConnection = 1u << 0;
inline constexpr std::uint32_t kReachabilityFlagReachable = 1u << 1;              // 0x2
inline constexpr std::uint32_t kReachabilityFlagConnectionRequired = 1u << 2;     // 0x4
inline constexpr std::uint32_t kReachabilityFlagConnectionOnTraffic = 1u << 3;    // 0x8
inline constexpr std::uint32_t kReachabilityFlagInterventionRequired = 1u << 4;   // 0x10
inline constexpr std::uint32_t kReachabilityFlagConnectionOnDemand = 1u << 5;     // 0x20
inline constexpr std::uint32_t kReachabilityFlagIsLocalAddress = 1u << 16;        // 0x10000
inline constexpr std::uint32_t kReachabilityFlagIsDirect = 1u << 17;              // 0x20000
inline constexpr std::uint32_t kReachabilityFlagIsWWAN = 1u << 18;                // 0x40000, cellular

/// The path the simulated phone has to the world.
enum class NetworkPath : std::uint8_t { Offline, WiFi, Cellular };

struct SimulatedNetworkState {
    NetworkPath path = NetworkPath::WiFi;
    /// The phone's address on the Wi-Fi ("en0") and on the cellular network ("pdp_ip0").
    std::string wifiAddress = "192.168.1.34";
    std::string cellularAddress = "10.0.0.7";
    /// Host names and address texts that can be reached over the current path (nothing when offline).
    std::set<std::string> reachableHosts;
    /// Exact flags for a target, whatever the path: for cases such as "connection required".
    std::map<std::string, std::uint32_t> hostFlags;
    /// Targets whose flags cannot be read (getFlags answers false).
    std::set<std::string> unreadableHosts;
};

/// The injectable backend of reachability (process-wide). Setting it also sets the simulated interface list
/// (net::setSimulatedInterfaces): "lo0" 127.0.0.1, plus "en0" with the Wi-Fi address or "pdp_ip0" with
/// the cellular address. reset() clears both and goes back to the system.
class SimulatedNetwork {
public:
    static void set(SimulatedNetworkState state);
    static std::optional<SimulatedNetworkState> state();
    static bool isActive();
    static void reset();

    /// On the home Wi-Fi at `address`, with `reachableHosts` reachable (the gateway's host, say).
    static void onWiFi(std::string address = "192.168.1.34", std::set<std::string> reachableHosts = {});
    /// Not on Wi-Fi: the cellular network only, with `reachableHosts` reachable over it.
    static void cellularOnly(std::set<std::string> reachableHosts = {});
    /// No network at all.
    static void offline();
    /// Changes one host of the current state (starting from the default state when none is set).
    static void setHostReachable(const std::string& host, bool reachable);
    static void setHostFlags(const std::string& host, std::optional<std::uint32_t> flags);

    /// The flags of a target (host name or address text) in `state`, or nullopt when unreadable.
    static std::optional<std::uint32_t> flagsFor(const SimulatedNetworkState& state, const std::string& target,
                                                 bool isZeroAddress);
};

/// Sets the simulated network for a scope and resets it (and the simulated interfaces) at the end.
class ScopedSimulatedNetwork {
public:
    explicit ScopedSimulatedNetwork(SimulatedNetworkState state = {}) { SimulatedNetwork::set(std::move(state)); }
    ~ScopedSimulatedNetwork() { SimulatedNetwork::reset(); }
    ScopedSimulatedNetwork(const ScopedSimulatedNetwork&) = delete;
    ScopedSimulatedNetwork& operator=(const ScopedSimulatedNetwork&) = delete;
};

class NetworkReachability : public std::enable_shared_from_this<NetworkReachability> {
public:
    using Callback = std::function<void(std::uint32_t flags)>;

    /// A reference for a host name (or address text); null when none can be made (empty or malformed name).
    static std::shared_ptr<NetworkReachability> withHostName(const std::string& name);
    /// A reference for a socket address; null when the address is not valid (length too short for its family).
    static std::shared_ptr<NetworkReachability> withAddress(const net::SocketAddress& address);
    /// A reference for an IPv4 or IPv6 address text; null when the text is not an address.
    static std::shared_ptr<NetworkReachability> withAddress(const std::string& text);

    ~NetworkReachability();
    NetworkReachability(const NetworkReachability&) = delete;
    NetworkReachability& operator=(const NetworkReachability&) = delete;

    /// Reads the current flags; false when they cannot be read.
    bool getFlags(std::uint32_t& flags) const;
    /// The callback for reports (replaces the previous one; an empty one stops calls). Always true.
    bool setCallback(Callback callback);
    /// Starts reports on the main queue. True; scheduling an already scheduled reference changes nothing.
    bool scheduleOnMainRunLoop();
    /// Stops reports, including any already queued. False when it was not scheduled.
    bool unscheduleFromMainRunLoop();
    bool isScheduled() const;

    /// The target as text: the host name, or the address text.
    const std::string& target() const { return target_; }
    std::optional<net::SocketAddress> address() const { return address_; }

    /// Asks every scheduled reference to look at its flags again (used when the simulated network changes).
    static void reevaluateAll();

    /// Interval of the system backend's re-evaluation (real time only).
    static constexpr TimeInterval kSystemPollInterval = 5.0;

private:
    struct Key {};

public:
    NetworkReachability(Key, std::string target, std::optional<net::SocketAddress> address);

private:
    std::optional<std::uint32_t> currentFlags() const;
    void postEvaluation();
    void deliver(std::uint64_t generation, std::optional<std::uint32_t> flags);
    void armSystemPoll(std::uint64_t generation);

    const std::string target_;
    const std::optional<net::SocketAddress> address_;

    mutable std::mutex mutex_;
    Callback callback_;
    bool scheduled_ = false;
    std::uint64_t generation_ = 0;
    bool reported_ = false;
    std::uint32_t lastFlags_ = 0;
    Clock::ScheduleId poll_ = 0;
};

}  // namespace platform
