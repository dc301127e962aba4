#include <gtest/gtest.h>

#include "client/KSClient.h"
#include "gateway/KSRequest.h"
#include "gateway/KSRequestResult.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UIReport.h"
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
    // The gateway's host is looked up on the simulated network, never on the machine's resolver.
    platform::ScopedSimulatedNetwork network{platform::SimulatedNetworkState{}};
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

// The flow's Back pops its screen and finishes the flow when the pop has ended; a cancel while that pop runs
// finishes the pop first, whose completion asks for the teardown again: the flow still ends once.
TEST_F(ClientFlowTest, ACancelDuringTheFlowsOwnBackPopEndsItOnce) {
    int completions = 0;
    auto root = launch(KSClientFlow::WLANSetup, &completions);
    ASSERT_TRUE(root->finishFlow);
    std::weak_ptr<TestRootCoordinator> weakRoot = root;
    root->presenter_->hideViewControllerAnimated(true, [weakRoot] {
        if (auto r = weakRoot.lock()) r->finishFlow();
    });
    root.reset();
    client->cancelWLANSetup();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(navigation->topViewController(), home);
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(weakRoot.lock()) << "the root coordinator is dropped";
}

// The host's cancel while a presentation or dismissal over the flow still runs: the phone refuses a dismissal
// then, so the teardown waits for the running one to end, dismisses, pops and tells the host once.
TEST_F(ClientFlowTest, ACancelWhileAPresentationOrDismissalRunsEndsOnceItHasEnded) {
    for (const bool dismissing : {false, true}) {
        SCOPED_TRACE(dismissing ? "dismissal" : "presentation");
        platform::UIReport::reset();
        int completions = 0;
        auto root = launch(KSClientFlow::BoosterSetup, &completions);
        auto modal = std::make_shared<platform::ViewController>();
        if (dismissing) {
            root->screen->present(modal, false);
            root->screen->dismiss(true);
        } else {
            root->screen->present(modal, true);
        }
        ASSERT_TRUE(modal->isBeingPresented() || modal->isBeingDismissed());
        client->cancelBoosterSetup();
        client->cancelBoosterSetup();
        env.runUntilIdle();
        EXPECT_EQ(completions, 0) << "told before the running change ended";
        env.fastForwardBy(platform::kModalTransitionDuration);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_EQ(navigation->topViewController(), home);
        EXPECT_EQ(platform::UIReport::count("dismissal"), 0u) << "a dismissal was asked for during another";
        env.fastForwardBy(5.0);
        EXPECT_EQ(completions, 1);
    }
}

// Once the teardown has begun, nothing the flow still does reaches the host: no analytics, no gateway call.
// The next launch reports again.
TEST_F(ClientFlowTest, AnEndedFlowReportsNothingUntilTheNextLaunch) {
    struct Recorder : KSClientListener {
        std::vector<std::string> paths;
        void reportAnalyticsState(const std::string& path) override { paths.push_back(path); }
        void reportAnalyticsAction(const std::string& path) override { paths.push_back(path); }
    };
    auto recorder = std::make_shared<Recorder>();
    client->setClientListener(recorder);
    int completions = 0;
    launch(KSClientFlow::DeviceList, &completions);
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    KSAnalytics::sharedInstance()->reportState("DeviceList/Late");
    KSAnalytics::sharedInstance()->reportAction("Back", "DeviceList/Late");
    EXPECT_TRUE(recorder->paths.empty());
    std::optional<std::int64_t> late;
    struct Call : KSRequest {
        using KSRequest::KSRequest;
        std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter&) override {
            ADD_FAILURE() << "an ended flow's call was made";
            return std::nullopt;
        }
        bool processResponse(const platform::JSON&) override { return true; }
    };
    std::make_shared<Call>(client->services()->gatewayConnector())->performRequestWithCompletion([&](std::int64_t r) {
        late = r;
    });
    env.runUntilIdle();
    EXPECT_EQ(late, KSRequestResultCancelled);

    launch(KSClientFlow::DeviceList, &completions);
    KSAnalytics::sharedInstance()->reportState("DeviceList/Next");
    EXPECT_EQ(recorder->paths, std::vector<std::string>{"Internet/Harbex/DeviceList/Next"});
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    client->setClientListener(nullptr);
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

// A launch over a running flow takes the slot until it has ended; then the slot holds the older flow's teardown
// again, so that the older flow, back on screen, still ends and its host hears of it once.
TEST_F(ClientFlowTest, ASecondLaunchTakesTheSlotUntilItEnds) {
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
    deviceList->finishFlow();  // the older flow's own teardown is in the slot again
    env.runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::DeviceList), nullptr);
    EXPECT_EQ(navigation->topViewController(), home);
    client->cancelWLANTestFlow();  // nothing runs any more: the slot is empty
    deviceList->finishFlow();
    env.runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// A flow launched while an older flow's screen is presented over the host's navigation controller (its wizard)
// goes under that screen; its end leaves the screen up and takes only its own screens away.
TEST_F(ClientFlowTest, AFlowLaunchedUnderAnOlderFlowsPresentedScreenLeavesItUp) {
    int first = 0, second = 0;
    auto older = launch(KSClientFlow::WLANSetup, &first);
    auto wizard = std::make_shared<platform::ViewController>();
    older->screen->present(wizard, false);
    env.runUntilIdle();
    ASSERT_EQ(navigation->presentedViewController(), wizard);
    auto newer = launch(KSClientFlow::DeviceList, &second);
    ASSERT_EQ(navigation->topViewController(), newer->screen);
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(navigation->presentedViewController(), wizard) << "the older flow's wizard was dismissed";
    EXPECT_EQ(navigation->topViewController(), older->screen) << "the ended flow's screens stayed";
    client->cancelWLANSetup();
    env.runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->topViewController(), home);
}

// The same flow launched over itself: the newer launch takes the flow's field, the older one keeps its root
// coordinator until the newer one has ended, then works and ends as before.
TEST_F(ClientFlowTest, AFlowLaunchedOverItselfLeavesTheOlderLaunchWhole) {
    int first = 0, second = 0;
    auto older = launch(KSClientFlow::DeviceList, &first);
    std::weak_ptr<TestRootCoordinator> weakOlder = older;
    auto newer = launch(KSClientFlow::DeviceList, &second);
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::DeviceList), newer);
    older.reset();
    newer->finishFlow();
    env.runUntilIdle();
    EXPECT_EQ(second, 1);
    older = weakOlder.lock();
    ASSERT_NE(older, nullptr) << "the older launch lost its root coordinator";
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::DeviceList), older);
    EXPECT_EQ(navigation->topViewController(), older->screen);
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(navigation->topViewController(), home);
}

}  // namespace
