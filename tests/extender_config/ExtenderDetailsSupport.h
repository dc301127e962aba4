#pragma once
// The extender details flow through the extender setup landing, against the simulated gateway on the mock
// clock: the landing fixture plus helpers that open an extender's details, read their sections and rows as the
// driver does, and count the brightness and unpair calls the gateway received.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extender_setup/ExtenderTestSupport.h"
#include "flows/extender_config/details/KSMZLEDBrightnessTableViewCell.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsCoordinator.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewController.h"
#include "support/UILines.h"

namespace extenderdetails {

inline constexpr const char* kLivingRoom = "3C:58:5D:10:20:01";  // on Wi-Fi, brightness 60
inline constexpr const char* kOffice = "3C:58:5D:10:20:02";      // on Ethernet, brightness 100

class ExtenderDetailsFixture : public extender::ExtenderFixture {
public:
    /// Launches the extender setup and presses the paired extender `name` on the landing's list.
    void openDetails(const std::string& name) {
        launch();
        ASSERT_TRUE(waitFor<kestrune::KSMZTopologyNodesViewController>());
        env.fastForwardBy(1.0);
        recorder->events.clear();
        sim.clearRequestLog();
        ASSERT_TRUE(ui.tapButton(name)) << ui.lastFailure() << "\n" << screen();
        env.fastForwardBy(1.0);
        ASSERT_TRUE(details()) << screen();
    }
    std::shared_ptr<kestrune::KSMZTopologyNodeDetailsCoordinator> details() const {
        auto r = root();
        if (!r) return nullptr;
        for (const auto& child : r->childCoordinators())
            if (auto d = std::dynamic_pointer_cast<kestrune::KSMZTopologyNodeDetailsCoordinator>(child)) return d;
        return nullptr;
    }
    std::shared_ptr<platform::ViewController> content() const {
        auto d = details();
        auto container = d ? d->containerScreen() : nullptr;
        return container ? container->childViewController() : nullptr;
    }
    std::shared_ptr<kestrune::KSMZTopologyNodeDetailsViewController> table() const {
        return std::dynamic_pointer_cast<kestrune::KSMZTopologyNodeDetailsViewController>(content());
    }
    bool showsOffline() const {
        return std::dynamic_pointer_cast<kestrune::KSMZOfflineNodeViewController>(content()) != nullptr;
    }
    /// Section headers ("# title") and rows (their texts without images), as the driver reads them.
    std::vector<std::string> lines() const {
        return kestrune::testing::sectionAndRowLines(ui);
    }
    std::shared_ptr<kestrune::KSMZLEDBrightnessTableViewCell> brightnessRow() const {
        auto screen = table();
        if (!screen || !screen->tableView()) return nullptr;
        return std::dynamic_pointer_cast<kestrune::KSMZLEDBrightnessTableViewCell>(
            screen->tableView()->cellForRow(platform::IndexPath{0, 1}));
    }
    /// What a finger moving the brightness slider to `value` does.
    bool moveBrightness(float value) {
        auto row = brightnessRow();
        return row && row->slider() && !ui.touchesIgnored() && row->slider()->userMove(value);
    }
    /// The brightness values the gateway was asked to set, in order.
    std::vector<int> brightnessCalls() const {
        std::vector<int> values;
        for (const auto& r : sim.requestLog()) {
            if (r.callName.find("/SSW/LED/Status:set") == std::string::npos) continue;
            const auto& parameters = r.json.is_object() ? r.json.value("parameters", nlohmann::json()) : nlohmann::json();
            values.push_back(parameters.is_object() ? parameters.value("Brightness", -1) : -1);
        }
        return values;
    }
    bool rowsBecomeWithin(const std::vector<std::string>& expected, double seconds) {
        return env.runUntilAdvancing([&] { return rows() == expected; }, seconds);
    }
    bool saw(const std::string& event) const {
        return std::find(recorder->events.begin(), recorder->events.end(), event) != recorder->events.end();
    }
    /// Records each result the details end with (and when), then hands it to the landing as before.
    void recordResults() {
        auto d = details();
        ASSERT_TRUE(d);
        auto landing = d->finishFlow;
        d->finishFlow = [this, landing](std::uint64_t result, std::optional<std::string> name) {
            results.push_back(result);
            endedAt = env.now();
            landing(result, std::move(name));
        };
    }
    /// Mock time of the landing's first topology read after the details ended, or -1.
    double firstTopologyReadAfterTheEnd() const {
        for (const auto& r : sim.requestLog())
            if (r.callName == "Devices.Device.HGW:topology" && r.time >= endedAt) return r.time;
        return -1;
    }
    std::vector<std::uint64_t> results;
    double endedAt = 0;

    std::size_t unpairCalls() const {
        std::size_t count = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName.find(".SSW:unpair") != std::string::npos) ++count;
        return count;
    }
};

}  // namespace extenderdetails
