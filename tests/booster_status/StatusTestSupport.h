#pragma once
// The booster flow's status table on the mock clock: the booster fixture (client, host navigation controller,
// simulated gateway with the typical home's booster up, analytics recorded) plus what the status tests read:
// the table on the landing, its rows as the UI driver shows them, and the gateway calls of one refresh.
#include <memory>
#include <string>
#include <vector>

#include "booster/BoosterTestSupport.h"
#include "flows/booster/status/KSHXStatusTableViewController.h"
#include "platform/ui/TransitionCoordinator.h"

namespace booster {

using Lines = std::vector<std::string>;

/// The gateway calls of one refresh: the booster check, then the two links.
inline Lines refreshCalls() {
    return {"NMC/WWAN:getWWanMode",           "Devices:get",
            "MultipathTCP:get",               "NetWWAN/Device/wwan:getResults",
            "NetWWAN/Device/wwan:getResults", "Devices.Device.HGW:topology"};
}

class StatusFixture : public BoosterFixture {
public:
    /// Launches the flow and waits until the landing shows the status table; answers the mock time then.
    double launchToStatusTable() {
        launch();
        EXPECT_TRUE(waitForState(kestrune::KSHXLandingViewStateBoosterStatus));
        const double shown = env.now();
        env.runUntilIdle();
        return shown;
    }
    std::shared_ptr<kestrune::KSHXStatusTableViewController> table() const {
        return std::dynamic_pointer_cast<kestrune::KSHXStatusTableViewController>(child());
    }
    Lines rows() const {
        Lines out;
        for (const auto& row : ui.rows()) out.push_back(row.text);
        return out;
    }
    /// Lets an animated push, pop, presentation or dismissal end.
    void settle() {
        env.runUntilIdle();
        env.fastForwardBy(platform::kNavigationTransitionDuration + 0.1);
        env.runUntilIdle();
    }
    bool reported(const std::string& event) const {
        for (const auto& e : recorder->events)
            if (e == event) return true;
        return false;
    }
};

}  // namespace booster
