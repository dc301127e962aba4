#pragma once
// Shared pieces of the UI foundation tests: a fixture that owns the task environment (first member) and
// leaves the window, application, report and analytics clean, a host navigation controller in the window,
// and an analytics listener that records what screens report.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/KSAnalytics.h"
#include "support/KSHostProtocols.h"

namespace uifoundation {

/// Records the analytics paths the relay hands to the host.
class RecordingListener : public kestrune::KSClientListener {
public:
    void reportAnalyticsState(const std::string& path) override { events.push_back("state " + strip(path)); }
    void reportAnalyticsAction(const std::string& path) override { events.push_back("action " + strip(path)); }
    /// The path without the relay's root.
    static std::string strip(const std::string& path) {
        const std::string root = "Internet/Harbex/";
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
    std::vector<std::string> events;
};

inline void resetUI() {
    platform::Window::key().resetForTesting();
    platform::Application::shared().resetForTesting();
    platform::Device::current().resetForTesting();
    platform::UIReport::reset();
}

class UIFoundationFixture : public ::testing::Test {
public:
    platform::TaskEnvironment env;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> nav;
    platform::UIDriver ui;

    UIFoundationFixture() {
        resetUI();
        kestrune::KSAnalytics::configureWithClientListener(listener);
        kestrune::KSAnalytics::sharedInstance()->reset();
        home->setDebugName("home");
        home->setTitle("Home");
        nav = platform::NavigationController::make(home);
        platform::Window::key().setRootViewController(nav);
        env.runUntilIdle();
    }
    ~UIFoundationFixture() override {
        kestrune::KSAnalytics::sharedInstance()->reset();
        kestrune::KSAnalytics::configureWithClientListener(nullptr);
        resetUI();
    }

    /// Lets every animated change end.
    void settle() { env.fastForwardBy(1.0); }
    int ignoring() const { return platform::Application::shared().ignoringCount(); }
};

}  // namespace uifoundation
