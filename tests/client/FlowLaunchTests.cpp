#include <gtest/gtest.h>

#include "client/KSClient.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

using namespace kestrune;

namespace {

// A root coordinator as the flows make them: shows one screen through its presenter and reports its end.
class TestRootCoordinator : public KSBaseCoordinator {
public:
    TestRootCoordinator(std::shared_ptr<KSViewPresenterProtocol> presenter, std::shared_ptr<KSServicesProvider> services)
        : presenter_(std::move(presenter)), services_(std::move(services)) {}
    void start() override {
        ++starts;
        screen = std::make_shared<platform::ViewController>();
        screen->setTitle("Flow screen");
        presenter_->showViewController(screen, true, nullptr);
    }
    std::function<void()> finishFlow;
    int starts = 0;
    std::shared_ptr<platform::ViewController> screen;
    std::shared_ptr<KSViewPresenterProtocol> presenter_;
    std::shared_ptr<KSServicesProvider> services_;
};

struct Lines : KSClientLogger {
    std::vector<std::string> lines;
    void ks_logDebug(const std::string& l) override { lines.push_back(l); }
    void ks_logInfo(const std::string& l) override { lines.push_back(l); }
    void ks_logError(const std::string& l) override { lines.push_back(l); }
    bool has(const std::string& text) const {
        for (auto& l : lines)
            if (l == text) return true;
        return false;
    }
};

class ClientFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        home->setTitle("Host home");
        platform::Window::key().setRootViewController(navigation);
        env.runUntilIdle();
        client->setClientLogger(logger);
    }
    void TearDown() override {
        client->setClientLogger(nullptr);
        platform::Window::key().setRootViewController(nullptr);
    }

    // Launches `flow` with a test root coordinator; answers it.
    std::shared_ptr<TestRootCoordinator> launch(KSClientFlow flow, int* completions) {
        std::shared_ptr<TestRootCoordinator> made;
        client->launchFlow(flow, navigation, [completions] { ++*completions; },
                           [&made](auto presenter, auto services) {
                               made = std::make_shared<TestRootCoordinator>(presenter, services);
                               std::weak_ptr<TestRootCoordinator> weak = made;
                               return KSFlowRoot{made, [weak](std::function<void()> finish) {
                                                     if (auto c = weak.lock()) c->finishFlow = std::move(finish);
                                                 }};
                           });
        env.fastForwardBy(1.0);  // the animated push
        return made;
    }

    platform::TaskEnvironment env;
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> navigation = platform::NavigationController::make(home);
    std::shared_ptr<KSClient> client = std::make_shared<KSClient>();
    std::shared_ptr<Lines> logger = std::make_shared<Lines>();
};

TEST_F(ClientFlowTest, LaunchShowsTheRootScreenAndCancelTearsDownInOrder) {
    auto session = client->services()->session();
    session->setConnectionType(KSMZConnectionTypeEthernet);
    KSAnalytics::sharedInstance()->setCurrentState("Somewhere");
    int completions = 0;
    auto root = launch(KSClientFlow::DeviceList, &completions);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->starts, 1);
    EXPECT_EQ(navigation->topViewController(), root->screen);
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::DeviceList), root);
    EXPECT_TRUE(client->services()->teardownService()->teardownAction());
    EXPECT_EQ(session->connectionType(), 0u);  // the device list launch resets the session
    EXPECT_TRUE(logger->has("DEBUG: KSClient::launchDeviceListFlowWithNavigationController. Launching Device List "
                            "flow 1.0.0"));
    EXPECT_TRUE(navigation->navigationBar()->titleTextAttributes().color.has_value());

    client->cancelDeviceListFlow();
    env.runUntilIdle();
    EXPECT_TRUE(logger->has("DEBUG: KSClient::cancelDeviceListFlow. Cancelling Device List flow"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::DeviceList), nullptr);
    EXPECT_FALSE(client->services()->teardownService()->teardownAction());
    EXPECT_FALSE(KSAnalytics::sharedInstance()->currentState().has_value());

    client->cancelDeviceListFlow();  // nothing runs: only the line
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

TEST_F(ClientFlowTest, BoosterAndWiFiTestLaunchesLeaveTheSessionAlone) {
    auto session = client->services()->session();
    for (auto flow : {KSClientFlow::BoosterSetup, KSClientFlow::WLANTest}) {
        session->setUsageMode(KSMZUsageModeExtendRange);
        int completions = 0;
        launch(flow, &completions);
        EXPECT_EQ(session->usageMode(), static_cast<std::uint64_t>(KSMZUsageModeExtendRange));
        client->cancelWLANTestFlow();  // any cancel runs the slot's teardown
        env.runUntilIdle();
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(ClientFlowTest, TheRootsFinishRunsTheTeardownOnce) {
    int completions = 0;
    auto root = launch(KSClientFlow::WLANSetup, &completions);
    ASSERT_TRUE(root->finishFlow);
    root->finishFlow();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(navigation->topViewController(), home);
    root->finishFlow();  // the slot is empty now
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

TEST_F(ClientFlowTest, APresentedScreenIsDismissedBeforeThePop) {
    int completions = 0;
    auto root = launch(KSClientFlow::DeviceList, &completions);
    auto modal = std::make_shared<platform::ViewController>();
    root->screen->present(modal, false);
    env.runUntilIdle();
    ASSERT_EQ(navigation->presentedViewController(), modal);
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(completions, 1);
}

TEST_F(ClientFlowTest, ASecondLaunchTakesTheSlot) {
    int first = 0, second = 0;
    auto deviceList = launch(KSClientFlow::DeviceList, &first);
    auto wifiTest = launch(KSClientFlow::WLANTest, &second);
    client->cancelDeviceListFlow();  // runs the Wi-Fi test's teardown, the one in the slot
    env.runUntilIdle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::WLANTest), nullptr);
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::DeviceList), deviceList);  // the old field stays set
    EXPECT_EQ(navigation->topViewController(), deviceList->screen);            // popped to what was visible
    deviceList->finishFlow();  // the slot is empty: nothing happens
    env.runUntilIdle();
    EXPECT_EQ(first, 0);
}

}  // namespace
