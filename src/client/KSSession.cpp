#include "client/KSSession.h"

#include <nlohmann/json.hpp>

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
    connectionType_ = KSMZConnectionTypeNotChosen;
    usageMode_ = KSMZUsageModeNotChosen;
    pairedBoxRenamingInfo_.reset();
    externalIPv4Address_.reset();
    pendingCombineViewRequest_ = false;
}

}  // namespace kestrune
