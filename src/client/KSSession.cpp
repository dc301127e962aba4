#include "client/KSSession.h"

#include <nlohmann/json.hpp>

#include "gateway/KSFlowScope.h"

namespace kestrune {
namespace {
// A switch value counts only when it is a number (a boolean is one, as the host hands them over).
std::optional<bool> switchValue(const platform::JSON& parameters, const char* key) {
    if (!parameters.is_object()) return std::nullopt;
    auto found = parameters.find(key);
    if (found == parameters.end()) return std::nullopt;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number_integer()) return found->get<std::int64_t>() != 0;
    if (found->is_number_unsigned()) return found->get<std::uint64_t>() != 0;
    if (found->is_number_float()) return found->get<double>() != 0.0;
    return std::nullopt;
}
}  // namespace

void KSSession::updateConfigurationWithParameters(const platform::JSON& parameters) {
    if (auto v = switchValue(parameters, kKSUseInteractivePairingKey)) modernPairingFlow_ = *v;
    if (auto v = switchValue(parameters, kKSUseHarbexLEDStatusKey)) setHarbexStatusLED_ = *v;
}

void KSSession::reset() {
    auto scope = KSFlowScope::current();
    std::erase_if(launches_, [&scope](const auto& entry) {
        auto owner = entry.first.lock();
        return !owner || owner->isClosed() || owner == scope;
    });
    if (!scope) {
        noLaunch_ = Run{};
        return;
    }
    launches_.emplace_back(scope, std::make_shared<Run>());
}

KSSession::Run& KSSession::run(KSCallSite site) const {
    auto scope = KSFlowScope::current(site);
    if (scope) {
        for (const auto& [owner, run] : launches_)
            if (owner.lock() == scope) return *run;
    }
    return noLaunch_;
}

}  // namespace kestrune
