#pragma once
// The extender setup flow against the simulated gateway over HTTP, on the mock clock: a host navigation
// controller in the key window, a fresh client with the scenario's credentials, the simulated phone where the
// scenario says (on the home Wi-Fi unless it says "cellular"), a host delegate whose remote-connectivity answer
// the test sets, and the analytics paths recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/KSClient.h"
#include "flows/extender_setup/KSMZSetupLandingViewController.h"
#include "flows/extender_setup/KSMZSetupLandingViewCoordinator.h"
#include "flows/extender_setup/KSMZTopologyNodesViewController.h"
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
#include "support/KSHostProtocols.h"
#include "support/TopologyDocument.h"

namespace extender {

using Lines = std::vector<std::string>;

struct Recorder : kestrune::KSClientListener {
    void reportAnalyticsState(const std::string& path) override { events.push_back("state " + strip(path)); }
    void reportAnalyticsAction(const std::string& path) override { events.push_back("action " + strip(path)); }
    static std::string strip(const std::string& path) {
        const std::string root = "Internet/Harbex/";
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
    std::vector<std::string> events;
};

/// The host's delegate: answers the remote-connectivity question with `state`.
struct HostDelegate : kestrune::KSClientDelegate {
    bool respondsToCheckConnectivityWithCompletion() const override { return true; }
    void checkConnectivityWithCompletion(std::function<void(std::uint64_t)> completion) override {
        ++connectivityQuestions;
        completion(state);
    }
    std::uint64_t state = kestrune::KSRemoteConnectivityStateLocal;
    int connectivityQuestions = 0;
};

class ExtenderFixture : public ::testing::Test {
public:
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<kestrune::KSClient> client;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<HostDelegate> hostDelegate = std::make_shared<HostDelegate>();
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> nav;
    platform::UIDriver ui;
    int completions = 0;

    explicit ExtenderFixture(const std::string& scenario = "typical-home") {
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::UIReport::reset();
        sim.start(scenario);
        if (sim.scenario().phoneNetwork == "cellular") {
            platform::SimulatedNetwork::cellularOnly({"127.0.0.1"});
        } else {
            platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
        }
        kestrune::KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        client = std::make_shared<kestrune::KSClient>();
        client->setClientListener(recorder);
        client->setClientDelegate(hostDelegate);
        kestrune::KSAnalytics::sharedInstance()->reset();
        client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 1,
                                                     "R4.2.1");
        home->setTitle("Host home");
        nav = platform::NavigationController::make(home);
        platform::Window::key().setRootViewController(nav);
        env.runUntilIdle();
    }
    ~ExtenderFixture() override {
        if (client) client->cancelWLANSetup();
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
        client->launchWLANSetupWithNavigationController(nav, [this] { ++completions; });
        env.runUntilIdle();
    }
    std::shared_ptr<kestrune::KSMZSetupLandingViewCoordinator> root() const {
        return std::dynamic_pointer_cast<kestrune::KSMZSetupLandingViewCoordinator>(
            client->rootCoordinator(kestrune::KSClientFlow::WLANSetup));
    }
    std::shared_ptr<kestrune::KSMZSetupLandingViewController> landing() const {
        auto r = root();
        return r ? r->landingScreenContainerViewController() : nullptr;
    }
    std::shared_ptr<platform::ViewController> child() const {
        auto l = landing();
        return l ? l->childViewController() : nullptr;
    }
    /// The landing's child is a T, or holds one (the intro sits in a container).
    template <typename T>
    std::shared_ptr<T> childAs() const {
        auto c = child();
        if (!c) return nullptr;
        if (auto direct = std::dynamic_pointer_cast<T>(c)) return direct;
        for (const auto& inner : c->childViewControllers()) {
            if (auto match = std::dynamic_pointer_cast<T>(inner)) return match;
            for (const auto& deeper : inner->childViewControllers())
                if (auto match = std::dynamic_pointer_cast<T>(deeper)) return match;
        }
        return nullptr;
    }
    template <typename T>
    bool childIs() const {
        return childAs<T>() != nullptr;
    }
    /// Moves mock time until the landing shows a child of type T.
    template <typename T>
    bool waitFor(double maxMockSeconds = 60) {
        return env.runUntilAdvancing([this] { return childIs<T>(); }, maxMockSeconds);
    }
    std::shared_ptr<kestrune::KSMZTopologyNodesViewController> list() const {
        return childAs<kestrune::KSMZTopologyNodesViewController>();
    }
    /// The list's rows as "title | subtitle | image", read from the row controls.
    Lines rows() const {
        Lines out;
        auto screen = list();
        if (!screen || !screen->stackView()) return out;
        for (const auto& view : screen->stackView()->arrangedSubviews()) {
            auto row = std::dynamic_pointer_cast<kestrune::KSTopologyNodeButton>(view);
            if (!row) continue;
            auto icon = row->icon();
            out.push_back(row->title().value_or("") + " | " + row->subtitle().value_or("") + " | " +
                          (icon ? icon->name() : std::string("-")));
        }
        return out;
    }
    std::size_t topologyCalls() const {
        std::size_t count = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName == "Devices.Device.HGW:topology") ++count;
        return count;
    }
    bool hasText(const std::string& text) const {
        const auto texts = ui.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::string screen() const { return platform::TextRenderer::render(ui.snapshot()); }
    /// Changes the topology node with `key` as `change` says (nothing when there is no such node).
    void changeNode(const std::string& key, const std::function<void(nlohmann::json& node)>& change) {
        sim.updateHome([&](nlohmann::json& document) {
            if (auto* node = kestrune::testing::findTopologyNode(document["topology"], key)) change(*node);
        });
    }
    /// Sets "Active" of the topology node with `key`.
    void setNodeActive(const std::string& key, bool active) {
        changeNode(key, [active](nlohmann::json& node) { node["Active"] = active; });
    }
    /// Removes the topology node with `key` from the tree.
    void removeNode(const std::string& key) {
        sim.updateHome([&](nlohmann::json& document) { removeFrom(document["topology"], key); });
    }

private:
    static void removeFrom(nlohmann::json& node, const std::string& key) {
        if (!node.is_object() || !node.contains("Children") || !node["Children"].is_array()) return;
        auto& children = node["Children"];
        for (auto it = children.begin(); it != children.end();) {
            if (it->is_object() && it->value("Key", std::string()) == key) {
                it = children.erase(it);
            } else {
                removeFrom(*it, key);
                ++it;
            }
        }
    }
};

}  // namespace extender
