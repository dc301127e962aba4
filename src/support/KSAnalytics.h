#pragma once
// The relay of analytics states and actions to the host's KSClientListener, under the root "Internet/Harbex".
// A state equal to the last one reported is filtered; reset() forgets the last state (each flow teardown).
// The report gate, installed by the client, is asked before each report: a report it refuses is dropped (what a
// flow reports once it has begun to end never reaches the host). Without a gate every report goes through.
//
//   KSAnalytics::sharedInstance()->reportState("DeviceList");                 // Internet/Harbex/DeviceList
//   KSAnalytics::sharedInstance()->reportAction("Back", "DeviceList");        // Internet/Harbex/DeviceList/Back
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include "support/KSCallSite.h"
#include <string>

#include "support/KSHostProtocols.h"

namespace kestrune {

class KSAnalytics {
public:
    static std::shared_ptr<KSAnalytics> sharedInstance();
    static void configureWithClientListener(const std::shared_ptr<KSClientListener>& listener);

    /// `site`: the reporter, which the gate may name.
    void reportState(const std::optional<std::string>& state,
                     KSCallSite site = KSCallSite::current());
    void reportAction(const std::optional<std::string>& action, const std::optional<std::string>& state,
                      KSCallSite site = KSCallSite::current());
    void reset();
    /// Asked before each report, on the reporting thread, with the reporter; null: every report goes through.
    using ReportGate = std::function<bool(const KSCallSite& site)>;
    void setReportGate(ReportGate gate);

    std::shared_ptr<KSClientListener> clientListener() const;
    void setClientListener(const std::shared_ptr<KSClientListener>& listener);
    std::optional<std::string> currentState() const;
    void setCurrentState(const std::optional<std::string>& state);

    /// `base` with `component` appended as a path component: one slash at the seam.
    static std::string appendingPathComponent(const std::string& base, const std::string& component);

private:
    mutable std::mutex mutex_;
    std::weak_ptr<KSClientListener> clientListener_;
    bool gateAllows(const KSCallSite& site) const;

    std::optional<std::string> currentState_;
    ReportGate gate_;
};

}  // namespace kestrune
