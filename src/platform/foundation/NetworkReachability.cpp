/*
 * Reachability references are answered by one of two backends: a process-wide simulated state
 * guarded by its own mutex, or the system's interface list and resolver. Scheduled references are
 * kept in a registry so that reevaluateAll can reach them. Each evaluation carries the generation
 * current when it was posted, and deliver drops any result whose generation no longer matches,
 * which is how unscheduling cancels reports already queued. With the simulated backend, flags are
 * read on the main queue. With the system backend, they are read on a global queue, reported on
 * the main queue, and a poll is armed to look again. Every change to the simulated state goes
 * through applySimulated, which also updates the simulated interface list.
 */
#include "platform/foundation/NetworkReachability.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/foundation/DispatchQueue.h"

namespace platform {
namespace {

// --- the simulated backend ---

std::mutex& simulatedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Function-local static: created on first use, and its initialization is thread-safe; it stays
// empty (system backend) until set.
std::optional<SimulatedNetworkState>& simulatedState() {
    static std::optional<SimulatedNetworkState> state;
    return state;
}

std::vector<net::InterfaceAddress> interfacesOf(const SimulatedNetworkState& state) {
    // Loopback is always listed first; Offline adds no other interface, so the list holds only
    // "lo0".
    std::vector<net::InterfaceAddress> list{{"lo0", net::AddressFamily::IPv4, "127.0.0.1", true, true}};
    if (state.path == NetworkPath::WiFi) {
        list.push_back({"en0", net::AddressFamily::IPv4, state.wifiAddress, false, true});
    } else if (state.path == NetworkPath::Cellular) {
        list.push_back({"pdp_ip0", net::AddressFamily::IPv4, state.cellularAddress, false, true});
    }
    return list;
}

// Installs a new state (or none) and lets every scheduled reference look again.
void applySimulated(std::optional<SimulatedNetworkState> state) {
    {
        // The lock is released before the interfaces are set and reevaluateAll runs, because
        // postEvaluation calls SimulatedNetwork::isActive, which takes this same non-recursive
        // mutex.
        std::lock_guard lock(simulatedMutex());
        simulatedState() = state;
    }
    if (state) {
        net::setSimulatedInterfaces(interfacesOf(*state));
    } else {
        net::clearSimulatedInterfaces();
    }
    NetworkReachability::reevaluateAll();
}

template <typename Change>
void changeSimulated(Change change) {
    SimulatedNetworkState state;
    {
        std::lock_guard lock(simulatedMutex());
        // Starting from the default state means a change made while nothing is set switches the
        // simulation on, on Wi-Fi.
        state = simulatedState().value_or(SimulatedNetworkState{});
    }
    change(state);
    applySimulated(std::move(state));
}

// --- the system backend ---

// Flags of "some path to the world": reachable when an interface other than loopback is up.
std::uint32_t systemPathFlags() {
    // A failed interface listing counts as no path: flags 0.
    auto list = net::interfaceAddresses();
    if (!list) return 0;
    bool anyPath = false;
    bool nonCellularPath = false;
    for (const auto& entry : *list) {
        if (entry.isLoopback || !entry.isUp) continue;
        anyPath = true;
        // With "en0" and "pdp_ip0" both up, the result is Reachable (0x2); with only "pdp_ip0" up,
        // it is Reachable|IsWWAN (0x40002).
        if (entry.name != "pdp_ip0") nonCellularPath = true;
    }
    if (!anyPath) return 0;
    return nonCellularPath ? kReachabilityFlagReachable : (kReachabilityFlagReachable | kReachabilityFlagIsWWAN);
}

bool isLoopbackText(const std::string& text) {
    // Text that is not an address (a host name) yields nullopt here and so is not loopback.
    auto address = net::SocketAddress::fromText(text);
    return address && address->isLoopback();
}

// --- the scheduled references ---

struct Registry {
    std::mutex mutex;
    // The raw pointer identifies the entry for removal, including from the destructor; the weak
    // pointer lets reevaluateAll skip references that are already being destroyed.
    std::vector<std::pair<NetworkReachability*, std::weak_ptr<NetworkReachability>>> scheduled;
};

Registry& registry() {
    static Registry* instance = new Registry();  // lives for the process
    return *instance;
}

void registerScheduled(NetworkReachability* raw, std::weak_ptr<NetworkReachability> weak) {
    std::lock_guard lock(registry().mutex);
    registry().scheduled.emplace_back(raw, std::move(weak));
}

void unregisterScheduled(NetworkReachability* raw) {
    std::lock_guard lock(registry().mutex);
    auto& list = registry().scheduled;
    list.erase(std::remove_if(list.begin(), list.end(), [raw](const auto& entry) { return entry.first == raw; }),
               list.end());
}

bool isValidHostName(const std::string& name) {
    // Rejects empty names, names over 253 characters, and any name with a space, a control
    // character or DEL, so "gateway home" gives a null reference.
    if (name.empty() || name.size() > 253) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

}  // namespace

// --- SimulatedNetwork ---

void SimulatedNetwork::set(SimulatedNetworkState state) { applySimulated(std::move(state)); }

std::optional<SimulatedNetworkState> SimulatedNetwork::state() {
    std::lock_guard lock(simulatedMutex());
    return simulatedState();
}

bool SimulatedNetwork::isActive() {
    std::lock_guard lock(simulatedMutex());
    return simulatedState().has_value();
}

void SimulatedNetwork::reset() { applySimulated(std::nullopt); }

void SimulatedNetwork::onWiFi(std::string address, std::set<std::string> reachableHosts) {
    changeSimulated([&](SimulatedNetworkState& s) {
        s.path = NetworkPath::WiFi;
        s.wifiAddress = std::move(address);
        s.reachableHosts = std::move(reachableHosts);
    });
}

void SimulatedNetwork::cellularOnly(std::set<std::string> reachableHosts) {
    changeSimulated([&](SimulatedNetworkState& s) {
        s.path = NetworkPath::Cellular;
        s.reachableHosts = std::move(reachableHosts);
    });
}

void SimulatedNetwork::offline() {
    changeSimulated([](SimulatedNetworkState& s) {
        s.path = NetworkPath::Offline;
        s.reachableHosts.clear();
    });
}

void SimulatedNetwork::setHostReachable(const std::string& host, bool reachable) {
    changeSimulated([&](SimulatedNetworkState& s) {
        if (reachable) {
            s.reachableHosts.insert(host);
        } else {
            s.reachableHosts.erase(host);
        }
    });
}

void SimulatedNetwork::setHostFlags(const std::string& host, std::optional<std::uint32_t> flags) {
    changeSimulated([&](SimulatedNetworkState& s) {
        if (flags) {
            s.hostFlags[host] = *flags;
        } else {
            s.hostFlags.erase(host);
        }
    });
}

std::optional<std::uint32_t> SimulatedNetwork::flagsFor(const SimulatedNetworkState& state, const std::string& target,
                                                        bool isZeroAddress) {
    // Precedence: unreadable, then exact hostFlags (which apply even when offline), then offline,
    // then membership in reachableHosts. Example: cellular path, target "x" not listed gives 0,
    // while the zero address gives 0x40002.
    if (state.unreadableHosts.count(target)) return std::nullopt;
    if (auto it = state.hostFlags.find(target); it != state.hostFlags.end()) return it->second;
    if (state.path == NetworkPath::Offline) return 0u;
    if (!isZeroAddress && !state.reachableHosts.count(target)) return 0u;
    return state.path == NetworkPath::Cellular ? (kReachabilityFlagReachable | kReachabilityFlagIsWWAN)
                                               : kReachabilityFlagReachable;
}

// --- NetworkReachability ---

std::shared_ptr<NetworkReachability> NetworkReachability::withHostName(const std::string& name) {
    if (!isValidHostName(name)) return nullptr;
    return std::make_shared<NetworkReachability>(Key{}, name, std::nullopt);
}

std::shared_ptr<NetworkReachability> NetworkReachability::withAddress(const net::SocketAddress& address) {
    if (!address.isValid()) return nullptr;
    return std::make_shared<NetworkReachability>(Key{}, address.addressText(), address);
}

std::shared_ptr<NetworkReachability> NetworkReachability::withAddress(const std::string& text) {
    auto address = net::SocketAddress::fromText(text);
    if (!address) return nullptr;
    return withAddress(*address);
}

NetworkReachability::NetworkReachability(Key, std::string target, std::optional<net::SocketAddress> address)
    : target_(std::move(target)), address_(std::move(address)) {}

NetworkReachability::~NetworkReachability() {
    // Removes this reference from the registry and cancels any pending poll, so nothing can reach
    // the object after it is destroyed.
    unregisterScheduled(this);
    if (poll_ != 0) Clock::cancel(poll_);
}

std::optional<std::uint32_t> NetworkReachability::currentFlags() const {
    // The zero address stands for the internet connection: it is reachable whenever a path exists,
    // without appearing in reachableHosts.
    const bool zero = address_ && address_->isZero();
    if (auto simulated = SimulatedNetwork::state()) return SimulatedNetwork::flagsFor(*simulated, target_, zero);

    if (address_) {
        // A loopback address is reachable even when no interface other than loopback is up.
        if (address_->isLoopback()) return kReachabilityFlagReachable;
        return systemPathFlags();
    }
    const auto addresses = net::resolveAddresses(target_);
    // A name that does not resolve reads as 0, not nullopt, so getFlags still returns true.
    if (addresses.empty()) return 0u;
    // Only reached with a non-empty list, so all_of here means every answer is loopback.
    if (std::all_of(addresses.begin(), addresses.end(), isLoopbackText)) return kReachabilityFlagReachable;
    return systemPathFlags();
}

bool NetworkReachability::getFlags(std::uint32_t& flags) const {
    auto current = currentFlags();
    if (!current) return false;
    flags = *current;
    return true;
}

bool NetworkReachability::setCallback(Callback callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
    return true;
}

bool NetworkReachability::scheduleOnMainRunLoop() {
    {
        std::lock_guard lock(mutex_);
        // Scheduling again returns true without triggering a new report.
        if (scheduled_) return true;
        scheduled_ = true;
        // Bumping the generation makes evaluations posted before an earlier unschedule stale, and
        // clearing reported_ makes the first delivery call the callback even if the flags equal
        // lastFlags_.
        ++generation_;
        reported_ = false;
    }
    registerScheduled(this, weak_from_this());
    postEvaluation();
    return true;
}

bool NetworkReachability::unscheduleFromMainRunLoop() {
    Clock::ScheduleId poll = 0;
    {
        std::lock_guard lock(mutex_);
        if (!scheduled_) return false;
        scheduled_ = false;
        ++generation_;
        // The poll id is taken under the lock, but Clock::cancel runs after it is released.
        poll = std::exchange(poll_, 0);
    }
    unregisterScheduled(this);
    if (poll != 0) Clock::cancel(poll);
    return true;
}

bool NetworkReachability::isScheduled() const {
    std::lock_guard lock(mutex_);
    return scheduled_;
}

void NetworkReachability::reevaluateAll() {
    std::vector<std::shared_ptr<NetworkReachability>> live;
    {
        std::lock_guard lock(registry().mutex);
        // Strong references are collected under the registry lock and evaluations are posted after
        // it is released; holding the references keeps each object alive while its evaluation is
        // posted.
        for (const auto& entry : registry().scheduled)
            if (auto ref = entry.second.lock()) live.push_back(std::move(ref));
    }
    for (const auto& ref : live) ref->postEvaluation();
}

void NetworkReachability::postEvaluation() {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (!scheduled_) return;
        generation = generation_;
    }
    std::weak_ptr<NetworkReachability> weak = weak_from_this();
    // The backend is chosen when the evaluation is posted, not when it runs.
    if (SimulatedNetwork::isActive()) {
        // Cheap: read the flags on the main queue, when the report is due.
        DispatchQueue::main()->async([weak, generation] {
            if (auto self = weak.lock()) self->deliver(generation, self->currentFlags());
        });
        return;
    }
    // The system backend may block on the resolver: look on a global queue, report on the main queue.
    DispatchQueue::global()->async([weak, generation] {
        auto self = weak.lock();
        if (!self) return;
        auto flags = self->currentFlags();
        // The flags are captured by value; the reference is locked again on the main queue because
        // it may have been destroyed meanwhile.
        DispatchQueue::main()->async([weak, generation, flags] {
            if (auto again = weak.lock()) {
                again->deliver(generation, flags);
                // Only system-backend deliveries arm a poll, so each delivery sets up the next
                // look after kSystemPollInterval.
                again->armSystemPoll(generation);
            }
        });
    });
}

void NetworkReachability::armSystemPoll(std::uint64_t generation) {
    // Under a mock clock or the simulated backend no poll is armed; reports then come only from
    // explicit evaluations such as reevaluateAll.
    if (Clock::isMock() || SimulatedNetwork::isActive()) return;
    std::weak_ptr<NetworkReachability> weak = weak_from_this();
    std::lock_guard lock(mutex_);
    // A stale generation means the reference was unscheduled or rescheduled since the evaluation
    // was posted; a non-zero poll_ prevents two polls running at once.
    if (!scheduled_ || generation != generation_ || poll_ != 0) return;
    poll_ = Clock::scheduleAfter(kSystemPollInterval, [weak] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard inner(self->mutex_);
            // poll_ is cleared before evaluating so that the delivery which follows can arm the
            // next poll.
            self->poll_ = 0;
        }
        self->postEvaluation();
    });
}

void NetworkReachability::deliver(std::uint64_t generation, std::optional<std::uint32_t> flags) {
    Callback callback;
    {
        std::lock_guard lock(mutex_);
        if (!scheduled_ || generation != generation_) return;
        const std::uint32_t value = flags.value_or(0);
        // Repeated equal flags are suppressed: reports of 0x2, 0x2, 0x40002 call the callback
        // twice.
        if (reported_ && value == lastFlags_) return;
        reported_ = true;
        lastFlags_ = value;
        // The callback is copied and called outside the lock, so it can call setCallback or
        // unscheduleFromMainRunLoop without deadlocking; unreadable flags (nullopt) reach it as 0.
        callback = callback_;
    }
    if (callback) callback(flags.value_or(0));
}

}  // namespace platform
