#pragma once
// The Wi-Fi test against the simulated gateway over HTTP, on the mock clock: homes made from the typical home
// with the simulated phone placed where a case needs it, a host navigation controller in the key window, a
// fresh client logged in before the flow starts (so each answer arrives without the login's wait), and the
// analytics paths recorded.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/KSClient.h"
#include "flows/wifi_test/KSTopologyNodeTableViewCell.h"
#include "flows/wifi_test/KSWLANTestControlTableViewCell.h"
#include "flows/wifi_test/KSWTMainViewController.h"
#include "flows/wifi_test/KSWTMainViewCoordinator.h"
#include "flows/wifi_test/KSWTMainViewModel.h"
#include "gateway/KSGatewaySettings.h"
#include "gatewaysim/GatewaySimulator.h"
#include "gatewaysim/Scenario.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextRenderer.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/Window.h"
#include "support/KSAnalytics.h"

namespace wifitest {

/// The keys of the typical home's two extenders.
inline constexpr const char* kLivingRoom = "3C:58:5D:10:20:01";  // on the gateway's 5 GHz Wi-Fi at -58 dBm
inline constexpr const char* kOffice = "3C:58:5D:10:20:02";      // on the gateway's Ethernet port eth2

struct Recorder : kestrune::KSClientListener {
    void reportAnalyticsState(const std::string& path) override { events.push_back("state " + strip(path)); }
    void reportAnalyticsAction(const std::string& path) override { events.push_back("action " + strip(path)); }
    static std::string strip(const std::string& path) {
        const std::string root = "Internet/Harbex/";
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
    bool saw(const std::string& event) const {
        for (const auto& e : events)
            if (e == event) return true;
        return false;
    }
    std::vector<std::string> events;
};

/// The typical home's document with its "phone" section replaced by `phone` and `change` applied.
inline nlohmann::json homeDocument(const nlohmann::json& phone,
                                   const std::function<void(nlohmann::json&)>& change = nullptr) {
    auto document = gatewaysim::loadScenario("typical-home").document;
    document["phone"] = phone;
    if (change) change(document);
    return document;
}

inline gatewaysim::Scenario home(const nlohmann::json& document) {
    return gatewaysim::parseScenario(document.dump(), "wifi-test-home");
}

/// The phone at 192.168.1.34 placed below `parent` ("HGW" or an extender's key).
inline nlohmann::json phoneOn(const std::string& parent, const std::string& link, int signalStrength = -50,
                              const std::string& idiom = "phone") {
    nlohmann::json placement = {{"parent", parent}, {"link", link}};
    if (link == "wifi") placement["signalStrength"] = signalStrength;
    return {{"wifiAddress", "192.168.1.34"}, {"name", "My phone"}, {"idiom", idiom}, {"placement", placement}};
}

/// Finds the first node with `key` in the tree below `node`.
inline nlohmann::json* findKey(nlohmann::json& node, const std::string& key) {
    if (!node.is_object()) return nullptr;
    if (node.value("Key", "") == key) return &node;
    if (auto children = node.find("Children"); children != node.end() && children->is_array())
        for (auto& child : *children)
            if (auto found = findKey(child, key)) return found;
    return nullptr;
}

class WifiTestFixture : public ::testing::Test {
public:
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<kestrune::KSClient> client;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<platform::ViewController> hostHome = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> nav;
    platform::UIDriver ui;
    int completions = 0;

    WifiTestFixture() {
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::Device::current().resetForTesting();
        platform::UIReport::reset();
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
    }
    ~WifiTestFixture() override {
        if (client) {
            client->cancelWLANTestFlow();
            env.runUntilIdle();
            client->setClientListener(nullptr);
        }
        kestrune::KSAnalytics::sharedInstance()->reset();
        platform::Window::key().setRootViewController(nullptr);
        env.runUntilIdle();
        kestrune::KSGatewaySettings::reset();
        sim.stop();
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::Device::current().resetForTesting();
    }

    /// Starts the gateway on `scenario`, makes the client and logs it in.
    void start(const gatewaysim::Scenario& scenario) {
        sim.start(scenario);
        kestrune::KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        if (!scenario.phoneName.empty()) platform::Device::current().setName(scenario.phoneName);
        if (scenario.phoneIdiom == "tablet")
            platform::Device::current().setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
        client = std::make_shared<kestrune::KSClient>();
        client->setClientListener(recorder);
        kestrune::KSAnalytics::sharedInstance()->reset();
        client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 1,
                                                     "R4.2.1");
        bool answered = false;
        client->checkMeshelInfoWithCompletionHandler([&](const std::vector<kestrune::KSMeshelInfo>&) { answered = true; });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return answered; }, 30));
        hostHome->setTitle("Host home");
        nav = platform::NavigationController::make(hostHome);
        platform::Window::key().setRootViewController(nav);
        env.runUntilIdle();
        sim.clearRequestLog();
    }

    /// Launches the flow; the lookup is answered, its 3 s have not passed.
    void launch() {
        client->launchWLANTestFlowWithNavigationController(nav, [this] { ++completions; });
        env.runUntilIdle();
        env.fastForwardBy(0.4);  // the push ends
    }
    /// Launches and lets the outcome land.
    void launchAndWait() {
        launch();
        env.fastForwardBy(3.0);
    }

    std::shared_ptr<kestrune::KSWTMainViewCoordinator> root() const {
        return std::dynamic_pointer_cast<kestrune::KSWTMainViewCoordinator>(
            client->rootCoordinator(kestrune::KSClientFlow::WLANTest));
    }
    std::shared_ptr<kestrune::KSWTMainViewModel> model() const {
        auto r = root();
        return r ? r->mainViewModel() : nullptr;
    }
    std::uint64_t state() const {
        auto m = model();
        return m ? m->state() : 99;
    }
    std::shared_ptr<kestrune::KSWTMainViewController> mainScreen() const {
        auto r = root();
        return r ? r->mainViewController() : nullptr;
    }
    std::shared_ptr<kestrune::KSWLANTestControlTableViewCell> controlCell() const {
        auto screen = mainScreen();
        if (!screen) return nullptr;
        return std::dynamic_pointer_cast<kestrune::KSWLANTestControlTableViewCell>(
            screen->tableView()->cellForRow(platform::IndexPath{0, 0}));
    }
    std::vector<std::shared_ptr<kestrune::KSTopologyNodeTableViewCell>> chainCells() const {
        std::vector<std::shared_ptr<kestrune::KSTopologyNodeTableViewCell>> cells;
        auto screen = mainScreen();
        if (!screen) return cells;
        auto table = screen->tableView();
        if (table->numberOfSections() < 2) return cells;
        for (std::int64_t row = 0; row < table->numberOfRows(1); ++row)
            cells.push_back(std::dynamic_pointer_cast<kestrune::KSTopologyNodeTableViewCell>(
                table->cellForRow(platform::IndexPath{1, row})));
        return cells;
    }
    /// The names of the chain's rows, top down.
    std::vector<std::string> chainNames() const {
        std::vector<std::string> names;
        for (const auto& cell : chainCells()) names.push_back(cell ? cell->name().value_or("") : "?");
        return names;
    }
    /// What a finger on Repeat does (the button sits in the control row).
    bool tapRepeat() {
        auto cell = controlCell();
        return cell && cell->performTestButton() && !ui.touchesIgnored() && cell->performTestButton()->userTap();
    }
    bool tapLearnMore() {
        auto cell = controlCell();
        return cell && cell->learnMoreButton() && !ui.touchesIgnored() && cell->learnMoreButton()->userTap();
    }
    std::size_t topologyCalls() const {
        std::size_t count = 0;
        for (const auto& request : sim.requestLog())
            if (request.callName == "Devices.Device.HGW:topology") ++count;
        return count;
    }
    std::string screenText() const { return platform::TextRenderer::render(ui.snapshot()); }
    std::string visibleScreenName() const {
        auto screen = ui.visibleScreen();
        return screen ? screen->debugName() : "";
    }
    bool showsText(const std::string& text) const {
        for (const auto& t : ui.texts())
            if (t == text) return true;
        return false;
    }
};

}  // namespace wifitest
