#pragma once
// Per-run state shared by the steps of a flow, and the two switches that the host's credentials update pushes in.
// reset() clears the per-run values at each extender setup and device list launch; the switches survive it.
//
// Each launch has a run of its own: reset() made in a launch's scope (the client resets entered in the new scope)
// gives that launch fresh values, and the per-run getters and setters act on the run of the launch current when
// they are called (KSFlowScope::current(): the launch whose screen, callback or step is running). So a flow
// launched over another starts from fresh values without touching those the older flow still reads, and the older
// flow finds its own as it left them when the newer has ended. A launch that never reset (the booster and the
// Wi-Fi test, which keep the values as they are) and code outside any launch share one run of no launch.
//
// Used on the main thread only.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include "support/KSCallSite.h"
#include <string>
#include <utility>
#include <vector>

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

class KSFlowScope;

class KSSession : public KSConfigurableServiceProtocol {
public:
    void updateConfigurationWithParameters(const platform::JSON& parameters) override;
    void reset();

    // The per-run values act on the run of the launch current where they are called (`site`, named if that
    // launch has to be guessed).
    bool pendingCombineViewRequest(KSCallSite site = KSCallSite::current()) const {
        return run(site).pendingCombineViewRequest;
    }
    void setPendingCombineViewRequest(bool v, KSCallSite site = KSCallSite::current()) {
        run(site).pendingCombineViewRequest = v;
    }
    bool modernPairingFlow() const { return modernPairingFlow_.load(); }
    void setModernPairingFlow(bool v) { modernPairingFlow_ = v; }
    bool setHarbexStatusLED() const { return setHarbexStatusLED_.load(); }
    void setSetHarbexStatusLED(bool v) { setHarbexStatusLED_ = v; }
    std::uint64_t connectionType(KSCallSite site = KSCallSite::current()) const {
        return run(site).connectionType;
    }
    void setConnectionType(std::uint64_t v, KSCallSite site = KSCallSite::current()) {
        run(site).connectionType = v;
    }
    std::uint64_t usageMode(KSCallSite site = KSCallSite::current()) const {
        return run(site).usageMode;
    }
    void setUsageMode(std::uint64_t v, KSCallSite site = KSCallSite::current()) {
        run(site).usageMode = v;
    }
    std::shared_ptr<KSMeshelRenamingInfo> pairedBoxRenamingInfo(
        KSCallSite site = KSCallSite::current()) const {
        return run(site).pairedBoxRenamingInfo;
    }
    void setPairedBoxRenamingInfo(std::shared_ptr<KSMeshelRenamingInfo> v,
                                  KSCallSite site = KSCallSite::current()) {
        run(site).pairedBoxRenamingInfo = std::move(v);
    }
    std::optional<std::string> externalIPv4Address(
        KSCallSite site = KSCallSite::current()) const {
        return run(site).externalIPv4Address;
    }
    void setExternalIPv4Address(std::optional<std::string> v,
                                KSCallSite site = KSCallSite::current()) {
        run(site).externalIPv4Address = std::move(v);
    }

private:
    /// The values of one run.
    struct Run {
        bool pendingCombineViewRequest = false;
        std::uint64_t connectionType = KSMZConnectionTypeNotChosen;
        std::uint64_t usageMode = KSMZUsageModeNotChosen;
        std::shared_ptr<KSMeshelRenamingInfo> pairedBoxRenamingInfo;
        std::optional<std::string> externalIPv4Address;
    };
    /// The run of the launch current now (its own when it reset, else the run of no launch).
    Run& run(KSCallSite site) const;

    std::atomic<bool> modernPairingFlow_{false};
    std::atomic<bool> setHarbexStatusLED_{false};
    mutable Run noLaunch_;
    /// The runs of the launches that reset, held as long as their scope lives and is not closed.
    mutable std::vector<std::pair<std::weak_ptr<KSFlowScope>, std::shared_ptr<Run>>> launches_;
};

}  // namespace kestrune
