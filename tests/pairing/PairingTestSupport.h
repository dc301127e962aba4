#pragma once
// The pairing and connection test steps against the simulated gateway on the mock clock: a fresh client with
// the home's credentials (its services provider is what the steps get), the phone on the home Wi-Fi, a host
// navigation controller in the key window, the analytics paths recorded, and helpers to run a step directly
// on a push presenter and read its screens through the UI driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/KSClient.h"
#include "client/KSServicesProvider.h"
#include "gateway/KSGatewaySettings.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextRenderer.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/Window.h"
#include "support/KSAnalytics.h"
#include "ui/KSViewPresenterFactory.h"

namespace pairing {

struct Recorder : kestrune::KSClientListener {
    void reportAnalyticsState(const std::string& path) override { add("state " + strip(path)); }
    void reportAnalyticsAction(const std::string& path) override { add("action " + strip(path)); }
    void add(std::string event) {
        events.push_back(std::move(event));
        times.push_back(platform::Clock::now());
    }
    /// When `event` was last reported; -1 when never.
    double timeOf(const std::string& event) const {
        for (size_t i = events.size(); i-- > 0;)
            if (events[i] == event) return times[i];
        return -1;
    }
    static std::string strip(const std::string& path) {
        const std::string root = "Internet/Harbex/";
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
    std::vector<std::string> events;
    std::vector<double> times;
};

inline nlohmann::json pairingStep(double after, const char* reason, const char* attributeReason,
                                  const char* mac = nullptr) {
    nlohmann::json attributes = {{"reason", attributeReason}};
    if (mac) attributes["macAddress"] = mac;
    return {{"after", after}, {"reason", reason}, {"attributes", attributes}};
}
inline nlohmann::json started(double after) { return pairingStep(after, "pairingReady", "Started"); }
inline nlohmann::json timedOut(double after) { return pairingStep(after, "pairingDone", "Timeout"); }
inline nlohmann::json closesChannels(double after) { return {{"after", after}, {"closeChannels", true}}; }

class StepFixture : public ::testing::Test {
public:
    static constexpr const char* kEventsCall = "eventmanager:get_events";

    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<kestrune::KSClient> client;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> nav;
    platform::UIDriver ui;

    StepFixture() {
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::UIReport::reset();
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
        home->setTitle("Host home");
        nav = platform::NavigationController::make(home);
        platform::Window::key().setRootViewController(nav);
        env.runUntilIdle();
    }
    ~StepFixture() override {
        // A screen change still running ends first: one left half way keeps its screens alive past the test.
        env.fastForwardBy(1.0);
        if (client) client->setClientListener(nullptr);
        kestrune::KSAnalytics::sharedInstance()->reset();
        platform::Window::key().setRootViewController(nullptr);
        env.runUntilIdle();
        kestrune::KSGatewaySettings::reset();
        sim.stop();
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
    }

    /// Starts the simulated gateway on `scenario` and makes the client for it.
    void startGateway(const gatewaysim::Scenario& scenario) {
        sim.start(scenario);
        kestrune::KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        client = std::make_shared<kestrune::KSClient>();
        client->setClientListener(recorder);
        kestrune::KSAnalytics::sharedInstance()->reset();
        client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 1,
                                                     "R4.2.1");
        services()->gatewayConnector()->setGatewayReachableByWLAN(true);
    }
    /// Before a table's next row: the last row's step (`step`) goes, then its gateway and client, and what was
    /// recorded is cleared.
    template <typename Step>
    void startOver(std::shared_ptr<Step>& step) {
        if (sim.isRunning()) {
            step.reset();
            settle();
            sim.stop();
            client.reset();
        }
        recorder->events.clear();
        recorder->times.clear();
    }
    /// The typical home with its "events" section replaced.
    void startGatewayWithEvents(const nlohmann::json& events) {
        auto scenario = gatewaysim::loadScenario("typical-home");
        scenario.document["events"] = events;
        startGateway(scenario);
    }

    std::shared_ptr<kestrune::KSServicesProvider> services() const { return client->services(); }
    std::shared_ptr<kestrune::KSViewPresenterProtocol> presenter() const {
        return kestrune::KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    }

    /// Lets animated changes and pending answers end.
    void settle(double seconds = 1.0) {
        env.runUntilIdle();
        env.fastForwardBy(seconds);
        env.runUntilIdle();
    }
    bool hasText(const std::string& text) const {
        for (const auto& t : ui.snapshot().texts)
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
    bool reported(const std::string& event) const {
        for (const auto& e : recorder->events)
            if (e == event) return true;
        return false;
    }
    std::vector<gatewaysim::LoggedRequest> polls() const {
        std::vector<gatewaysim::LoggedRequest> out;
        for (auto& r : sim.requestLog())
            if (r.callName == kEventsCall) out.push_back(r);
        return out;
    }
    std::size_t subscriptions() const {
        std::size_t n = 0;
        for (const auto& r : polls())
            if (r.json["parameters"].contains("events")) ++n;
        return n;
    }
    std::string screen() const { return platform::TextRenderer::render(ui.snapshot()); }
};

}  // namespace pairing
