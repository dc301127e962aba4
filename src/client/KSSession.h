#pragma once
// Per-run state shared by the flows, and the two switches that the host's credentials update pushes in.
// reset() clears the per-run values at each extender setup and device list launch; the switches survive it.
// Used on the main thread only.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/KSMeshelRenamingInfo.h"
#include "platform/foundation/JSON.h"

namespace kestrune {

/// A service whose configuration the host's switches can change.
class KSConfigurableServiceProtocol {
public:
    virtual ~KSConfigurableServiceProtocol() = default;
    virtual void updateConfigurationWithParameters(const platform::JSON& parameters) = 0;
};

enum KSMZConnectionType : std::uint64_t {
    KSMZConnectionTypeNotChosen = 0,
    KSMZConnectionTypeEthernet = 1,
    KSMZConnectionTypeWLAN = 2,
};

enum KSMZUsageMode : std::uint64_t {
    KSMZUsageModeNotChosen = 0,
    KSMZUsageModeExtendRange = 1,
    KSMZUsageModeImproveVidora = 2,
};

/// Switch keys of the host's credentials update.
inline constexpr const char* kKSUseInteractivePairingKey = "Kestrune_UseInteractivePairing";
inline constexpr const char* kKSUseHarbexLEDStatusKey = "Kestrune_UseHarbexLEDStatus";

class KSSession : public KSConfigurableServiceProtocol {
public:
    void updateConfigurationWithParameters(const platform::JSON& parameters) override;
    void reset();

    bool pendingCombineViewRequest() const { return pendingCombineViewRequest_; }
    void setPendingCombineViewRequest(bool v) { pendingCombineViewRequest_ = v; }
    bool modernPairingFlow() const { return modernPairingFlow_.load(); }
    void setModernPairingFlow(bool v) { modernPairingFlow_ = v; }
    bool setHarbexStatusLED() const { return setHarbexStatusLED_.load(); }
    void setSetHarbexStatusLED(bool v) { setHarbexStatusLED_ = v; }
    std::uint64_t connectionType() const { return connectionType_; }
    void setConnectionType(std::uint64_t v) { connectionType_ = v; }
    std::uint64_t usageMode() const { return usageMode_; }
    void setUsageMode(std::uint64_t v) { usageMode_ = v; }
    const std::shared_ptr<KSMeshelRenamingInfo>& pairedBoxRenamingInfo() const { return pairedBoxRenamingInfo_; }
    void setPairedBoxRenamingInfo(std::shared_ptr<KSMeshelRenamingInfo> v) { pairedBoxRenamingInfo_ = std::move(v); }
    const std::optional<std::string>& externalIPv4Address() const { return externalIPv4Address_; }
    void setExternalIPv4Address(std::optional<std::string> v) { externalIPv4Address_ = std::move(v); }

private:
    bool pendingCombineViewRequest_ = false;
    std::atomic<bool> modernPairingFlow_{false};
    std::atomic<bool> setHarbexStatusLED_{false};
    std::uint64_t connectionType_ = KSMZConnectionTypeNotChosen;
    std::uint64_t usageMode_ = KSMZUsageModeNotChosen;
    std::shared_ptr<KSMeshelRenamingInfo> pairedBoxRenamingInfo_;
    std::optional<std::string> externalIPv4Address_;
};

}  // namespace kestrune
