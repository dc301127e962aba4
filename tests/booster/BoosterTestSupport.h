#pragma once
// The booster flow against the simulated gateway over HTTP, on the mock clock: a host navigation controller in
// the key window, a fresh client with the typical home's credentials (gateway model 0, which offers the booster),
// the phone on the home Wi-Fi, and the analytics paths recorded. The booster's state is set per test through
// the simulator (sim.changeBooster).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/KSClient.h"
#include "flows/booster/KSHXLandingViewController.h"
#include "flows/booster/KSHXMainCoordinator.h"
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

namespace booster {

using json = nlohmann::json;

struct Recorder : kestrune::KSClientListener {
    void reportAnalyticsState(const std::string& path) override { events.push_back("state " + strip(path)); }
    void reportAnalyticsAction(const std::string& path) override { events.push_back("action " + strip(path)); }
    static std::string strip(const std::string& path) {
        const std::string root = "Internet/Harbex/";
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
    std::vector<std::string> events;
};

/// Every log line the library hands the host, from whichever thread.
struct LineRecorder : kestrune::KSClientLogger {
    void ks_logDebug(const std::string& line) override { add(line); }
    void ks_logInfo(const std::string& line) override { add(line); }
    void ks_logError(const std::string& line) override { add(line); }
    void add(const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    }
    std::size_t size() {
        std::lock_guard lock(mutex);
        return lines.size();
    }
    /// The lines from `from` on that the booster flow and its services wrote, or that name its analytics.
    std::vector<std::string> boosterLinesFrom(std::size_t from) {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (std::size_t i = from; i < lines.size(); ++i) {
            const auto& line = lines[i];
            if (line.find("KSHX") != std::string::npos || line.find("Skyrel") != std::string::npos)
                out.push_back(line);
        }
        return out;
    }
    /// The lines that contain `text`, in order.
    std::vector<std::string> linesWith(const std::string& text) {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

/// The host's answer to "is a remote tunnel active?".
struct RemoteDelegate : kestrune::KSClientDelegate {
    bool remote = false;
    bool respondsToCheckConnectivityWithCompletion() const override { return true; }
    void checkConnectivityWithCompletion(std::function<void(std::uint64_t)> completion) override {
        completion(remote ? kestrune::KSRemoteConnectivityStateRemote : kestrune::KSRemoteConnectivityStateLocal);
    }
};

// Booster states of the simulated home, as changes for sim.changeBooster.
inline json boosterGoodSignal() {
    return {{"wwanMode", "MPTCP"}, {"present", true}, {"active", true}, {"mptcp", {{"Enable", true}, {"Status", "Running"}}},
            {"cellular", "Up"}, {"bars", 4}};
}
inline json boosterNotInstalled() { return {{"wwanMode", "Disable"}, {"present", false}}; }

class BoosterFixture : public ::testing::Test {
public:
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<kestrune::KSClient> client;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<RemoteDelegate> delegate = std::make_shared<RemoteDelegate>();
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> nav;
    platform::UIDriver ui;
    int completions = 0;
    /// Runs when the host's completion is called, after `completions` has been counted.
    std::function<void()> onEnded;

    BoosterFixture() {
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::UIReport::reset();
        sim.start("typical-home");
        const std::string gatewayHost = sim.host() + ":" + std::to_string(sim.port());
        // The gateway's host, as the library names it, is reachable over the home Wi-Fi.
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1", gatewayHost});
        kestrune::KSGatewaySettings::setGatewayHost(gatewayHost);
        client = std::make_shared<kestrune::KSClient>();
        client->setClientListener(recorder);
        client->setClientDelegate(delegate);
        kestrune::KSAnalytics::sharedInstance()->reset();
        client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 0,
                                                     "10.01.14");
        home->setTitle("Host home");
        nav = platform::NavigationController::make(home);
        platform::Window::key().setRootViewController(nav);
        env.runUntilIdle();
    }
    ~BoosterFixture() override {
        if (client) client->cancelBoosterSetup();
        env.runUntilIdle();
        client->setClientListener(nullptr);
        client->setClientDelegate(nullptr);
        kestrune::KSAnalytics::sharedInstance()->reset();
        platform::Window::key().setRootViewController(nullptr);
        env.runUntilIdle();
        kestrune::KSGatewaySettings::reset();
        sim.stop();
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
    }

    void launch() {
        client->launchBoosterSetupWithNavigationController(nav, [this] {
            ++completions;
            if (onEnded) onEnded();
        });
        env.runUntilIdle();
    }
    std::shared_ptr<kestrune::KSHXMainCoordinator> root() const {
        return std::dynamic_pointer_cast<kestrune::KSHXMainCoordinator>(
            client->rootCoordinator(kestrune::KSClientFlow::BoosterSetup));
    }
    std::shared_ptr<kestrune::KSHXLandingViewModel> model() const {
        auto r = root();
        return r ? r->landingViewModel() : nullptr;
    }
    std::shared_ptr<kestrune::KSHXLandingViewController> landing() const {
        auto r = root();
        return r ? r->landingViewController() : nullptr;
    }
    std::shared_ptr<platform::ViewController> child() const {
        auto l = landing();
        return l ? l->childViewController() : nullptr;
    }
    template <typename T>
    bool childIs() const {
        return std::dynamic_pointer_cast<T>(child()) != nullptr;
    }
    kestrune::KSHXLandingViewState state() const {
        auto m = model();
        return m ? m->state() : kestrune::KSHXLandingViewStateIdle;
    }
    /// Moves mock time until the landing's model is in `state`.
    bool waitForState(kestrune::KSHXLandingViewState wanted, double maxMockSeconds = 60) {
        return env.runUntilAdvancing([&] { return state() == wanted; }, maxMockSeconds);
    }
    bool hasText(const std::string& text) const {
        const auto texts = ui.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const auto& r : sim.requestLog())
            if (r.callName != "sah.Device.Information:createContext") names.push_back(r.callName);
        return names;
    }
    std::string screen() const { return platform::TextRenderer::render(ui.snapshot()); }
};

}  // namespace booster
