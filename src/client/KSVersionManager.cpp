#include "client/KSVersionManager.h"

#include <vector>

#include "support/KSLogger.h"
#include "support/KSText.h"

namespace kestrune {
namespace {

// Minimum firmware per model (Orion, Zenith, Median, Petite); null: never supported.
const char* const kWLANSetupMinimum[4] = {"09.00.24", "10.00.16", "10.00.16", nullptr};
const char* const kBoosterSetupMinimum[4] = {"09.00.24", nullptr, nullptr, nullptr};
const char* const kSmartPairingMinimum[4] = {"09.02.00", "10.00.16", "10.00.16", nullptr};
const char* const kLEDStatusMinimum[4] = {"10.01.14", "10.01.14", "10.01.14", nullptr};

std::vector<std::string> components(const std::optional<std::string>& version) {
    std::vector<std::string> parts;
    if (!version) return parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = version->find('.', start);
        parts.push_back(version->substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

KSVersionManager::KSVersionManager(std::uint64_t gatewayType, std::optional<std::string> gatewayVersion)
    : gatewayType_(gatewayType), gatewayVersion_(std::move(gatewayVersion)) {}

bool KSVersionManager::gated(const char* const minimumByModel[4]) const {
    if (gatewayType_ > KSGatewayTypeHarbexPetite) return false;
    const char* minimum = minimumByModel[gatewayType_];
    return checkCurrentVersion(gatewayVersion_, minimum ? std::optional<std::string>(minimum) : std::nullopt);
}

bool KSVersionManager::wlanSetupSupported() const { return gated(kWLANSetupMinimum); }
bool KSVersionManager::boosterSetupSupported() const { return gated(kBoosterSetupMinimum); }
bool KSVersionManager::deviceListFlowSupported() const { return gatewayType_ != KSGatewayTypeHarbexPetite; }
bool KSVersionManager::wlanTestFlowSupported() const { return gatewayType_ != KSGatewayTypeHarbexPetite; }
bool KSVersionManager::meshelSmartPairingSupported() const { return gated(kSmartPairingMinimum); }
bool KSVersionManager::harbexLEDStatusSupported() const { return gated(kLEDStatusMinimum); }

bool KSVersionManager::checkCurrentVersion(const std::optional<std::string>& current,
                                           const std::optional<std::string>& minimum) {
    if (!minimum) {
        KSLogVerbose("Mimimum version not defined, feature not supported");
        return false;
    }
    return compareVersion(current, minimum) != -1;
}

std::int64_t KSVersionManager::compareVersion(const std::optional<std::string>& a,
                                              const std::optional<std::string>& b) {
    const auto left = components(a);
    const auto right = components(b);
    for (size_t i = 0;; ++i) {
        if (i >= left.size() && i >= right.size()) return 0;
        const std::int64_t l = i < left.size() ? ks_integerValue(left[i]) : 0;
        const std::int64_t r = i < right.size() ? ks_integerValue(right[i]) : 0;
        if (l < r) return -1;
        if (l > r) return 1;
    }
}

}  // namespace kestrune
