#pragma once
// The device list flow against the simulated gateway over HTTP, on the mock clock: a host navigation controller
// in the key window, a fresh client with the typical home's credentials, the phone on the home Wi-Fi, the
// grouping kept in a temporary user-defaults file, and the analytics paths recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/KSClient.h"
#include "flows/device_list/KSDLLandingViewController.h"
#include "flows/device_list/KSDLLandingViewCoordinator.h"
#include "flows/device_list/KSDeviceListViewController.h"
#include "gateway/KSGatewaySettings.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextRenderer.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/Window.h"
#include "support/UILines.h"
#include "support/KSAnalytics.h"

namespace devicelist {

struct Recorder : kestrune::KSClientListener {
    void reportAnalyticsState(const std::string& path) override { events.push_back("state " + strip(path)); }
    void reportAnalyticsAction(const std::string& path) override { events.push_back("action " + strip(path)); }
    static std::string strip(const std::string& path) {
        const std::string root = "Internet/Harbex/";
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
    std::vector<std::string> events;
};

class DeviceListFixture : public ::testing::Test {
public:
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    gatewaysim::GatewaySimulator sim;
    std::string defaultsPath;
    std::shared_ptr<kestrune::KSClient> client;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> nav;
    platform::UIDriver ui;
    int completions = 0;

    DeviceListFixture() {
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::UIReport::reset();
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
        defaultsPath = (std::filesystem::temp_directory_path() /
                        ("kestrune-devicelist-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json"))
                           .string();
        std::filesystem::remove(defaultsPath);
        platform::UserDefaults::setStandardFilePath(defaultsPath);
        sim.start("typical-home");
        kestrune::KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        client = std::make_shared<kestrune::KSClient>();
        client->setClientListener(recorder);
        kestrune::KSAnalytics::sharedInstance()->reset();
        client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 1, "R4.2.1");
        home->setTitle("Host home");
        nav = platform::NavigationController::make(home);
        platform::Window::key().setRootViewController(nav);
        env.runUntilIdle();
    }
    ~DeviceListFixture() override {
        if (client) client->cancelDeviceListFlow();
        env.runUntilIdle();
        client->setClientListener(nullptr);
        kestrune::KSAnalytics::sharedInstance()->reset();
        platform::Window::key().setRootViewController(nullptr);
        env.runUntilIdle();
        kestrune::KSGatewaySettings::reset();
        sim.stop();
        platform::UserDefaults::setStandardFilePath("");
        std::filesystem::remove(defaultsPath);
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
    }

    void launch() {
        client->launchDeviceListFlowWithNavigationController(nav, [this] { ++completions; });
        env.runUntilIdle();
    }
    std::shared_ptr<kestrune::KSDLLandingViewCoordinator> root() const {
        return std::dynamic_pointer_cast<kestrune::KSDLLandingViewCoordinator>(
            client->rootCoordinator(kestrune::KSClientFlow::DeviceList));
    }
    std::shared_ptr<kestrune::KSDLLandingViewController> landing() const {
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
    std::shared_ptr<kestrune::KSDeviceListViewController> list() const {
        return std::dynamic_pointer_cast<kestrune::KSDeviceListViewController>(child());
    }
    /// Moves mock time until the landing shows a child of type T.
    template <typename T>
    bool waitFor(double maxMockSeconds = 60) {
        return env.runUntilAdvancing([this] { return childIs<T>(); }, maxMockSeconds);
    }
    /// Section headers ("# title") and rows (their texts without images) of the list, as the driver reads them.
    std::vector<std::string> listLines() const {
        return kestrune::testing::sectionAndRowLines(ui);
    }
    std::string screen() const { return platform::TextRenderer::render(ui.snapshot()); }
};

}  // namespace devicelist
