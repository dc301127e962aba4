#pragma once
// The Wi-Fi configuration check flow against the simulated gateway over HTTP, on the mock clock: a fresh client
// with the typical home's credentials and a Wi-Fi section of the test's choosing, a navigation controller in the
// key window whose root screen stands for the wizard's connection-type screen, and a parent step that does with
// the check's result what the wizard does (0: the placement screen, after which the issue screens leave the
// stack; 1: back to the connection-type screen; 2: the wizard closes).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "client/KSClient.h"
#include "client/KSServicesProvider.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationCheckerCoordinator.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"
#include "gateway/KSGatewaySettings.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextRenderer.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/Window.h"
#include "support/KSAnalytics.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace configcheck {

using JSON = nlohmann::json;

inline constexpr const char* kWPSRead = "NMC/Wifi:get";
inline constexpr const char* kSettingsRead = "NeMo/Intf/lan:getMIBs";
inline constexpr const char* kSettingsChange = "NeMo/Intf/lan:setWLANConfig";
inline constexpr const char* kWPSChange = "NMC/Wifi:setWPSEnable";
inline constexpr const char* kCombinedView = "NMC/Wifi:set";

inline JSON accessPoint(const std::string& ssid) {
    return {{"SSID", ssid},
            {"SSIDAdvertisementEnabled", true},
            {"VAPStatus", "Up"},
            {"Security", {{"ModeEnabled", "WPA2-Personal"}, {"KeyPassPhrase", "lantern-42"}, {"WEPKey", ""}}}};
}

/// Both bands alike, up and visible, WPS on.
inline JSON correctWifi() {
    return {{"wlanvap", {{"wl0", accessPoint("Home")}, {"wl1", accessPoint("Home")}}},
            {"wlanradio", {{"wifi0_bcm", {{"PersistentEnable", true}}}, {"wifi1_bcm", {{"PersistentEnable", true}}}}},
            {"WPSEnable", true},
            {"ConfigurationMode", false}};
}

/// The Wi-Fi section with the issues of these types (0 to 5) and otherwise correct.
inline JSON wifiWithIssues(std::initializer_list<int> types) {
    JSON w = correctWifi();
    for (int type : types) {
        switch (type) {
            case 0: w["wlanvap"]["wl1"]["SSID"] = "Home-5G"; break;
            case 1:
                w["wlanvap"]["wl0"]["VAPStatus"] = "Down";
                w["wlanradio"]["wifi0_bcm"]["PersistentEnable"] = false;
                break;
            case 2:
                w["wlanvap"]["wl1"]["VAPStatus"] = "Down";
                w["wlanradio"]["wifi1_bcm"]["PersistentEnable"] = false;
                break;
            case 3: w["WPSEnable"] = false; break;
            case 4: w["wlanvap"]["wl1"]["SSIDAdvertisementEnabled"] = false; break;
            case 5: w["wlanvap"]["wl0"]["SSIDAdvertisementEnabled"] = false; break;
            default: break;
        }
    }
    return w;
}

struct Recorder : kestrune::KSClientListener {
    void reportAnalyticsState(const std::string& path) override { events.push_back("state " + strip(path)); }
    void reportAnalyticsAction(const std::string& path) override { events.push_back("action " + strip(path)); }
    static std::string strip(const std::string& path) {
        const std::string root = "Internet/Harbex/";
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
    std::vector<std::string> events;
};

/// Does with the check's result what the setup wizard does, and removes the check from its children.
class WizardStandIn : public kestrune::KSBaseCoordinator {
public:
    WizardStandIn(std::shared_ptr<platform::NavigationController> navigation,
                  std::shared_ptr<platform::ViewController> connectionTypeScreen,
                  std::shared_ptr<kestrune::KSServicesProvider> services)
        : navigation(std::move(navigation)), connectionTypeScreen(std::move(connectionTypeScreen)),
          services(std::move(services)) {}

    void start() override {
        auto presenter = kestrune::KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(navigation);
        auto check = std::make_shared<kestrune::KSMZConfigurationCheckerCoordinator>(presenter, services);
        auto weakSelf = weakFromThisAs<WizardStandIn>();
        std::weak_ptr<kestrune::KSMZConfigurationCheckerCoordinator> weakCheck = check;
        check->finishFlow = [weakSelf, weakCheck](std::uint64_t result) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->results.push_back(result);
            if (result == kestrune::KSMZConfigurationCheckerResultDone) self->showPlacement();
            if (result == kestrune::KSMZConfigurationCheckerResultBack)
                self->navigation->popToViewController(self->connectionTypeScreen, true);
            self->removeChildCoordinator(weakCheck.lock());
        };
        this->check = check;
        addChildCoordinator(check);
        check->start();
    }

    void showPlacement() {
        placement = std::make_shared<platform::ViewController>();
        placement->setDebugName("placement");
        placement->setTitle("Placement");
        auto nav = navigation;
        navigation->pushViewController(placement, true);
        if (auto transition = navigation->transitionCoordinator()) {
            transition->animateAlongsideTransition(nullptr, [nav](const platform::TransitionContext&) {
                kestrune::ks_removeViewControllersOfType<kestrune::KSMZConfigurationResolverViewController>(nav);
            });
        }
    }

    std::shared_ptr<platform::NavigationController> navigation;
    std::shared_ptr<platform::ViewController> connectionTypeScreen;
    std::shared_ptr<kestrune::KSServicesProvider> services;
    std::weak_ptr<kestrune::KSMZConfigurationCheckerCoordinator> check;
    std::shared_ptr<platform::ViewController> placement;
    std::vector<std::uint64_t> results;
};

class ConfigurationCheckFixture : public ::testing::Test {
public:
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<kestrune::KSClient> client;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<platform::ViewController> connectionType = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> nav;
    std::shared_ptr<WizardStandIn> wizard;
    platform::UIDriver ui;

    ConfigurationCheckFixture() {
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::UIReport::reset();
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
        connectionType->setDebugName("connectionType");
        connectionType->setTitle("Connection type");
    }
    ~ConfigurationCheckFixture() override {
        wizard.reset();
        env.runUntilIdle();
        if (client) client->setClientListener(nullptr);
        kestrune::KSAnalytics::sharedInstance()->reset();
        platform::Window::key().setRootViewController(nullptr);
        env.runUntilIdle();
        kestrune::KSGatewaySettings::reset();
        sim.stop();
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
    }

    /// Starts the gateway with this Wi-Fi section and a client logged in to it, the connection-type screen shown.
    void startGateway(const JSON& wifi) {
        auto scenario = gatewaysim::loadScenario("typical-home");
        scenario.document["wifi"] = wifi;
        sim.start(scenario);
        kestrune::KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        client = std::make_shared<kestrune::KSClient>();
        client->setClientListener(recorder);
        kestrune::KSAnalytics::sharedInstance()->reset();
        client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 1, "R4.2.1");
        services()->gatewayConnector()->setGatewayReachableByWLAN(true);
        nav = platform::NavigationController::make(connectionType);
        platform::Window::key().setRootViewController(nav);
        env.runUntilIdle();
    }
    /// The check as the wizard starts it after the connection type was chosen; returns once the first check
    /// has answered and what it leads to is on screen.
    void startCheck(std::uint64_t connectionTypeChoice) {
        services()->session()->setConnectionType(connectionTypeChoice);
        wizard = std::make_shared<WizardStandIn>(nav, connectionType, services());
        wizard->start();
        settle(2.0);  // the overlay, the login, both reads and the overlay's dismissal
    }

    std::shared_ptr<kestrune::KSServicesProvider> services() const { return client->services(); }
    std::shared_ptr<kestrune::KSMZConfigurationCheckerCoordinator> check() const {
        return wizard ? wizard->check.lock() : nullptr;
    }

    /// Lets pending answers and animated changes end (by default 1 s of mock time: less than the 10 s wait
    /// after a fix).
    void settle(double seconds = 1.0) {
        env.runUntilIdle();
        env.fastForwardBy(seconds);
        env.runUntilIdle();
    }

    // --- what is on screen ---
    std::string visible() const { return ui.snapshot().screenName; }
    bool hasText(const std::string& text) const {
        const auto snap = ui.snapshot();
        for (const auto& line : snap.lines)
            if (line.text == text) return true;
        for (const auto& e : snap.allElements)
            if (e.text == text) return true;
        return false;
    }
    std::vector<std::string> buttonTitles() const {
        std::vector<std::string> out;
        for (const auto& b : ui.buttons())
            if (b.view && !b.view->isHidden()) out.push_back(b.text);
        return out;
    }
    /// The issue screens on the navigation stack.
    std::vector<std::shared_ptr<kestrune::KSMZConfigurationResolverViewController>> issueScreens() const {
        std::vector<std::shared_ptr<kestrune::KSMZConfigurationResolverViewController>> out;
        for (const auto& screen : nav->viewControllers()) {
            auto found = kestrune::ks_childViewControllersOfType<kestrune::KSMZConfigurationResolverViewController>(screen);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    /// The type of the issue shown on the top issue screen, or -1.
    int shownIssueType() const {
        auto screens = issueScreens();
        if (screens.empty() || !screens.back()->viewModel || !screens.back()->viewModel->configurationIssue()) return -1;
        return static_cast<int>(screens.back()->viewModel->configurationIssue()->type());
    }
    std::vector<std::uint64_t> results() const { return wizard ? wizard->results : std::vector<std::uint64_t>{}; }

    // --- the gateway's side ---
    std::vector<gatewaysim::LoggedRequest> calls(const std::string& callName) const {
        std::vector<gatewaysim::LoggedRequest> out;
        for (auto& r : sim.requestLog())
            if (r.callName == callName) out.push_back(r);
        return out;
    }
    /// Every Wi-Fi change sent, as "call body".
    std::vector<std::string> changesSent() const {
        std::vector<std::string> out;
        for (auto& r : sim.requestLog())
            if (r.callName == kSettingsChange || r.callName == kWPSChange || r.callName == kCombinedView)
                out.push_back(r.callName + " " + r.json.dump());
        return out;
    }
    std::size_t checksSent() const { return calls(kWPSRead).size(); }

    bool reported(const std::string& event) const {
        for (const auto& e : recorder->events)
            if (e == event) return true;
        return false;
    }
};

}  // namespace configcheck
