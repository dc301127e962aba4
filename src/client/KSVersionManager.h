#pragma once
// Decides from the gateway model and its firmware version which flows the framework offers and whether smart
// pairing and the gateway status LED switch are on. Immutable; the client makes a new one at each credentials
// update.
//
//   KSVersionManager manager(KSGatewayTypeHarbexOrion, "09.00.24");
//   manager.wlanSetupSupported();    // true: the minimum for this model is 09.00.24
#include <cstdint>
#include <optional>
#include <string>

namespace kestrune {

enum KSGatewayType : std::uint64_t {
    KSGatewayTypeHarbexOrion = 0,
    KSGatewayTypeHarbexZenith = 1,
    KSGatewayTypeHarbexMedian = 2,
    KSGatewayTypeHarbexPetite = 3,
};

class KSVersionManager {
public:
    KSVersionManager(std::uint64_t gatewayType, std::optional<std::string> gatewayVersion);

    std::uint64_t gatewayType() const { return gatewayType_; }
    const std::optional<std::string>& gatewayVersion() const { return gatewayVersion_; }

    bool wlanSetupSupported() const;
    bool boosterSetupSupported() const;
    bool deviceListFlowSupported() const;
    bool wlanTestFlowSupported() const;
    bool meshelSmartPairingSupported() const;
    bool harbexLEDStatusSupported() const;

    /// True when `current` is equal to or above `minimum`; false when no minimum is defined.
    static bool checkCurrentVersion(const std::optional<std::string>& current,
                                    const std::optional<std::string>& minimum);
    /// -1, 0 or 1: `a` against `b`, component by component, missing components counting 0.
    static std::int64_t compareVersion(const std::optional<std::string>& a, const std::optional<std::string>& b);

private:
    bool gated(const char* const minimumByModel[4]) const;

    std::uint64_t gatewayType_;
    std::optional<std::string> gatewayVersion_;
};

}  // namespace kestrune
