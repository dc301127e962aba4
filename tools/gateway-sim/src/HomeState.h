#pragma once
// The simulated home as the gateway sees it right now: the scenario it started from plus every change that set
// calls made since (a renamed device, a changed Wi-Fi configuration, an unpaired extender). Read calls answer
// from here, so a change shows in every later read. Thread-safe; readers get copies.
//
//   HomeState home(scenario);
//   auto tree = home.topology();                               // a copy of the root node
//   home.update([](nlohmann::json& doc) { doc["topology"]["Name"] = "x"; });
//
// Trap: update() runs its function under the home's lock; it must not block or call back into the home.
#include <functional>
#include <mutex>

#include <nlohmann/json.hpp>

#include "gatewaysim/Scenario.h"

namespace gatewaysim {

class HomeState {
public:
    explicit HomeState(Scenario scenario);

    const Scenario& scenario() const { return scenario_; }
    /// The current topology root (null when the scenario has none).
    nlohmann::json topology() const;
    /// A copy of one section of the current document ("handsets", "wifi", ...); null when absent.
    nlohmann::json section(const std::string& name) const;
    /// Changes the current document (same layout as the scenario file) under the lock.
    void update(const std::function<void(nlohmann::json& document)>& change);

private:
    const Scenario scenario_;
    mutable std::mutex mutex_;
    nlohmann::json document_;
};

}  // namespace gatewaysim
