#pragma once
// The simulated home's mobile-network booster: the WWAN mode, the booster's presence and activity in the
// topology, multipath TCP, the booster's mobile link readings, and whether the presence read fails. Each can be
// set by the scenario and changed over (platform) time by a scripted timeline or by a test.
//
// Scenario section "booster" (all optional):
//   "wwanMode":  "MPTCP" | "Disable" | any text         (the WWAN mode call answers it)
//   "mptcp":     {"Enable": bool, "Status": text}        (the multipath TCP call)
//   "wwan":      {... "cellularStatus": {"Value": "Up"}, "NumberOfMobileBars": {"Value": n} ...}
//   "node":      the booster's topology node, for a booster that is not in "topology" at the start
//   "parent":    the key of the node the booster hangs below when it appears (default: the root)
//   "presenceFails": bool                              (the presence read answers the gateway's error)
//   "timeline":  [{"after": seconds, "set": <change>}, ...], played from the simulator's start
//
// A change (for "set", applyChange and scheduleChange) may hold:
//   "wwanMode", "presenceFails"      replace the value
//   "mptcp", "wwan"                  merged into the current object (JSON merge patch)
//   "bars": n, "cellular": "Up"|...  shortcuts for wwan.NumberOfMobileBars.Value and wwan.cellularStatus.Value
//   "present": bool                  true puts the booster's node into the topology (below "parent"), false
//                                    takes every booster node out (the first is kept as "node" for later)
//   "active": bool                   the booster nodes' "Active"
//
// Traps: the timeline's times count from start(), on platform::Clock (mock time under a TaskEnvironment);
// shutdown() cancels what has not happened yet.
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "HomeState.h"
#include "platform/foundation/Clock.h"

namespace gatewaysim {

class BoosterModel : public std::enable_shared_from_this<BoosterModel> {
public:
    explicit BoosterModel(HomeState& home) : home_(home) {}
    ~BoosterModel();

    /// Schedules the scenario's timeline from now.
    void startTimeline();
    /// Changes the booster now.
    void applyChange(const nlohmann::json& change);
    /// Changes the booster `afterSeconds` from now.
    void scheduleChange(double afterSeconds, nlohmann::json change);
    /// Cancels every change not made yet.
    void shutdown();

    /// Whether the presence read is to fail now.
    static bool presenceFails(const HomeState& home);

private:
    HomeState& home_;
    std::mutex mutex_;
    std::vector<platform::Clock::ScheduleId> scheduled_;
};

}  // namespace gatewaysim
