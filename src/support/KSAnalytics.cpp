/*
 * Relays analytics states and actions to the host listener through one shared instance. Every
 * report is checked for emptiness, then against the gate, and states are also checked against the
 * last state reported, before the path is built and sent. All members share one mutex, and the
 * gate and the listener are copied out under it before being called, so neither runs under the
 * lock.
 */
#include "support/KSAnalytics.h"

#include "support/KSLogger.h"

namespace kestrune {
namespace {
constexpr const char* kAnalyticsRoot = "Internet/Harbex";
}

std::shared_ptr<KSAnalytics> KSAnalytics::sharedInstance() {
    static std::once_flag once;
    static std::shared_ptr<KSAnalytics>* instance = nullptr;
    // The instance is allocated once and never deleted, so it is never destroyed during static
    // teardown.
    std::call_once(once, [] { instance = new std::shared_ptr<KSAnalytics>(std::make_shared<KSAnalytics>()); });
    return *instance;
}

void KSAnalytics::configureWithClientListener(const std::shared_ptr<KSClientListener>& listener) {
    sharedInstance()->setClientListener(listener);
}

std::string KSAnalytics::appendingPathComponent(const std::string& base, const std::string& component) {
    // An empty base returns the component untouched, leading slashes included.
    if (base.empty()) return component;
    std::string trimmed = component;
    while (!trimmed.empty() && trimmed.front() == '/') trimmed.erase(0, 1);
    // Example: "Internet/Harbex" with "/DeviceList" has the leading slash trimmed and gives
    // "Internet/Harbex/DeviceList"; trailing slashes of the component are kept.
    if (base.back() == '/') return base + trimmed;
    return base + "/" + trimmed;
}

void KSAnalytics::reportState(const std::optional<std::string>& state, KSCallSite site) {
    if (!state || state->empty()) {
        KSLogInfo("Tried to report empty analytics state!");
        return;
    }
    // The gate runs before the duplicate check, so a refused state never becomes currentState_,
    // and the same state reported later, when allowed, still reaches the host.
    if (!gateAllows(site)) {
        KSLogDebug("Dropping analytics state of an ended flow: %@", *state);
        return;
    }
    bool repeated = false;
    {
        // Compare and store under one lock, so when two threads report the same new state only one
        // passes.
        std::lock_guard lock(mutex_);
        repeated = currentState_ && *currentState_ == *state;
        if (!repeated) currentState_ = *state;
    }
    if (repeated) {
        KSLogDebug("Filter duplicated state: %@", *state);
        return;
    }
    const std::string path = appendingPathComponent(kAnalyticsRoot, *state);
    KSLogDebug("Analytics state: %@", path);
    if (auto listener = clientListener()) listener->reportAnalyticsState(path);
}

void KSAnalytics::reportAction(const std::optional<std::string>& action, const std::optional<std::string>& state,
                               KSCallSite site) {
    if (!action || action->empty()) {
        KSLogInfo("Tried to report empty analytics action!");
        return;
    }
    if (!state || state->empty()) {
        KSLogInfo("Tried to report empty analytics state!");
        return;
    }
    if (!gateAllows(site)) {
        KSLogDebug("Dropping analytics action of an ended flow: %@", *action);
        return;
    }
    // Actions are never filtered as duplicates and leave currentState_ untouched.
    const std::string path = appendingPathComponent(kAnalyticsRoot, appendingPathComponent(*state, *action));
    KSLogDebug("Analytics action: %@", path);
    if (auto listener = clientListener()) listener->reportAnalyticsAction(path);
}

void KSAnalytics::reset() {
    std::lock_guard lock(mutex_);
    currentState_.reset();
}

void KSAnalytics::setReportGate(ReportGate gate) {
    std::lock_guard lock(mutex_);
    gate_ = std::move(gate);
}

bool KSAnalytics::gateAllows(const KSCallSite& site) const {
    ReportGate gate;
    {
        std::lock_guard lock(mutex_);
        gate = gate_;
    }
    return !gate || gate(site);
}

std::shared_ptr<KSClientListener> KSAnalytics::clientListener() const {
    std::lock_guard lock(mutex_);
    return clientListener_.lock();
}

void KSAnalytics::setClientListener(const std::shared_ptr<KSClientListener>& listener) {
    std::lock_guard lock(mutex_);
    clientListener_ = listener;
}

std::optional<std::string> KSAnalytics::currentState() const {
    std::lock_guard lock(mutex_);
    return currentState_;
}

void KSAnalytics::setCurrentState(const std::optional<std::string>& state) {
    std::lock_guard lock(mutex_);
    currentState_ = state;
}

}  // namespace kestrune
