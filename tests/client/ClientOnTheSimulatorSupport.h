#pragma once
// The client's real flows against the simulated gateway over HTTP, on the mock clock: a fresh client with the
// typical home's credentials, the simulated phone on the home Wi-Fi, and the host's home screen in a navigation
// controller in the key window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/KSClient.h"
#include "gateway/KSGatewaySettings.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/Window.h"
#include "support/KSAnalytics.h"

namespace clientflows {

class ClientOnTheSimulatorFixture : public ::testing::Test {
public:
    ClientOnTheSimulatorFixture() {
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::UIReport::reset();
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
        sim.start("typical-home");
        kestrune::KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 0,
                                                     "10.01.14");
        home->setTitle("Host home");
        navigation = platform::NavigationController::make(home);
        platform::Window::key().setRootViewController(navigation);
        env.runUntilIdle();
    }
    ~ClientOnTheSimulatorFixture() override {
        platform::Window::key().setRootViewController(nullptr);
        env.runUntilIdle();
        kestrune::KSGatewaySettings::reset();
        sim.stop();
        kestrune::KSAnalytics::sharedInstance()->reset();
        platform::Window::key().resetForTesting();
        platform::Application::shared().resetForTesting();
    }

    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<kestrune::KSClient> client = std::make_shared<kestrune::KSClient>();
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> navigation;
    platform::UIDriver ui;
};

}  // namespace clientflows
