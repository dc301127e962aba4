#include <algorithm>

#include "ExtenderTestSupport.h"
#include "flows/extender_setup/KSMZSetupLandingErrorViewController.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/SafariViewController.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using namespace extender;

namespace {

constexpr double kModal = platform::kModalTransitionDuration;
constexpr double kPush = platform::kNavigationTransitionDuration;

const Lines kTypicalHomeRows = {
    "Meshel living room | Connected to Harbex | wlanStrengthLevel3",
    "Meshel office | Connected to Harbex | ethernetBackhaul",
};

// --- each landing state from its scenario ---

struct LandingCase {
    const char* name;
    const char* scenario;
    KSMZSetupLandingState state;
    const char* text;  // a text the state's screen shows
    Lines events;
};
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class LandingStateTest : public ExtenderFixture, public ::testing::WithParamInterface<LandingCase> {
public:
    LandingStateTest() : ExtenderFixture(GetParam().scenario) {}
};

TEST_P(LandingStateTest, ShowsTheStateOfItsScenarioAfterTheActivityScreen) {
    const auto& c = GetParam();
    launch();
    ASSERT_TRUE(landing());
    EXPECT_EQ(ui.title(), "Meshel Wi-Fi extenders");
    // Every request passes through the activity screen; the topology call goes out 0.5 s later.
    EXPECT_EQ(landing()->viewModel->state(), KSMZSetupLandingStateLoading);
    EXPECT_TRUE(childIs<KSActivityViewController>());
    env.fastForwardBy(0.45);
    EXPECT_EQ(topologyCalls(), 0u);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return landing()->viewModel->state() != KSMZSetupLandingStateLoading; }, 60));
    env.fastForwardBy(kPush);
    EXPECT_EQ(landing()->viewModel->state(), c.state);
    switch (c.state) {
        case KSMZSetupLandingStateNodes:
            ASSERT_TRUE(list());
            EXPECT_EQ(rows(), kTypicalHomeRows);
            EXPECT_TRUE(ui.find("Add a Meshel"));
            break;
        case KSMZSetupLandingStateNoMeshel:
            EXPECT_TRUE(childIs<KSMeshelSetupViewController>());
            EXPECT_TRUE(ui.find("Add a Meshel"));
            EXPECT_TRUE(ui.find("Discover Meshel"));
            break;
        default: {
            auto error = childAs<KSMZSetupLandingErrorViewController>();
            ASSERT_TRUE(error);
            EXPECT_TRUE(ui.find("Try again"));
            EXPECT_TRUE(ui.find("Open settings"));
            EXPECT_EQ(error->tryAgainButton()->styleId(), KSButtonStylePrimary);
            EXPECT_EQ(error->openSettingsButton()->styleId(), KSButtonStyleSecondary);
            break;
        }
    }
    EXPECT_TRUE(hasText(c.text)) << screen();
    EXPECT_EQ(recorder->events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, LandingStateTest,
    ::testing::Values(
        LandingCase{"PairedExtenders", "typical-home", KSMZSetupLandingStateNodes, "Connected to Harbex",
                    {"state MeshelDeviceList"}},
        LandingCase{"NoExtender", "empty-home", KSMZSetupLandingStateNoMeshel, "More Wi-Fi in every room",
                    {"state MeshelInstallation"}},
        LandingCase{"NotOnTheHomeWiFi", "away-from-home", KSMZSetupLandingStateNotConnectedToWLAN,
                    "Not connected to your Wi-Fi", {"state MeshelError"}},
        LandingCase{"NetworkError", "failing-gateway", KSMZSetupLandingStateNetworkError, "Something went wrong",
                    {"state MeshelError"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the error screen's buttons ---

class FailingGatewayTest : public ExtenderFixture {
public:
    FailingGatewayTest() : ExtenderFixture("failing-gateway") {}
};

TEST_F(FailingGatewayTest, OpenSettingsThenTryAgainOnceTheGatewayAnswers) {
    launch();
    ASSERT_TRUE(waitFor<KSMZSetupLandingErrorViewController>());
    env.fastForwardBy(kPush);
    ASSERT_TRUE(ui.tapButton("Open settings"));
    EXPECT_EQ(platform::Application::shared().openedURLs(), std::vector<std::string>({"app-settings:"}));
    EXPECT_TRUE(childIs<KSMZSetupLandingErrorViewController>());

    // Try again asks at once (after the short wait) and shows what the gateway now answers: no extender.
    sim.clearFaults();
    const auto before = topologyCalls();
    ASSERT_TRUE(ui.tapButton("Try again"));
    EXPECT_TRUE(childIs<KSActivityViewController>());
    env.fastForwardBy(0.45);
    EXPECT_EQ(topologyCalls(), before);
    ASSERT_TRUE(waitFor<KSMeshelSetupViewController>(5));
    EXPECT_EQ(topologyCalls(), before + 1);
    env.fastForwardBy(kPush);
    EXPECT_EQ(recorder->events, Lines({"state MeshelError", "action MeshelError/OpenSystemSettings",
                                       "action MeshelError/Retry", "state MeshelInstallation"}));
}

// --- Discover ---

class EmptyHomeTest : public ExtenderFixture {
public:
    EmptyHomeTest() : ExtenderFixture("empty-home") {}
};

TEST_F(EmptyHomeTest, DiscoverOpensTheHelpPageInTheAppAndComesBack) {
    launch();
    ASSERT_TRUE(waitFor<KSMeshelSetupViewController>());
    env.fastForwardBy(kPush);
    ASSERT_TRUE(ui.tapButton("Discover Meshel"));
    env.fastForwardBy(kModal);
    auto page = std::dynamic_pointer_cast<platform::SafariViewController>(ui.visibleScreen());
    ASSERT_TRUE(page) << screen();
    EXPECT_EQ(page->url(), "https://help.kestrune.example/meshel/discover");
    EXPECT_EQ(root()->childCoordinators().size(), 1u);
    ASSERT_TRUE(ui.tapBarItem("Done"));
    env.fastForwardBy(kModal);
    EXPECT_TRUE(root()->childCoordinators().empty());
    // The landing was covered: it asks anew and shows the intro again.
    ASSERT_TRUE(waitFor<KSMeshelSetupViewController>(5));
    EXPECT_EQ(recorder->events, Lines({"state MeshelInstallation", "action MeshelInstallation/DiscoverMeshel"}));
}

// --- Add: the remote tunnel first ---

struct AddCase {
    const char* name;
    const char* scenario;
    bool remote;
    Lines events;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddTest : public ExtenderFixture, public ::testing::WithParamInterface<AddCase> {
public:
    AddTest() : ExtenderFixture(GetParam().scenario) {}
};

TEST_P(AddTest, AsksTheHostForARemoteTunnelBeforeTheWizard) {
    const auto& c = GetParam();
    hostDelegate->state = c.remote ? KSRemoteConnectivityStateRemote : KSRemoteConnectivityStateLocal;
    launch();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return childIs<KSMeshelSetupViewController>() || list(); }, 60));
    env.fastForwardBy(kPush);
    auto shown = child();
    ASSERT_TRUE(ui.tapButton("Add a Meshel"));
    env.fastForwardBy(kModal);
    EXPECT_EQ(hostDelegate->connectivityQuestions, 1);
    if (c.remote) {
        // Only the warning; its OK removes it and the landing stays as it was.
        EXPECT_TRUE(hasText("Not available away from home")) << screen();
        EXPECT_EQ(root()->childCoordinators().size(), 1u);
        ASSERT_TRUE(ui.tapButton("OK"));
        env.fastForwardBy(kModal);
        EXPECT_TRUE(root()->childCoordinators().empty());
        EXPECT_FALSE(landing()->presentedViewController());
    } else {
        // The setup wizard, modal over the landing.
        EXPECT_FALSE(hasText("Not available away from home"));
        EXPECT_EQ(ui.title(), "Before you start") << screen();
        EXPECT_EQ(root()->childCoordinators().size(), 1u);
        EXPECT_TRUE(landing()->presentedViewController());
    }
    EXPECT_EQ(child(), shown);
    EXPECT_EQ(recorder->events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    IntroAndList, AddTest,
    ::testing::Values(
        AddCase{"IntroRemote", "empty-home", true,
                {"state MeshelInstallation", "action MeshelInstallation/AddMeshel", "state MeshelInstallation/RemoteWarning",
                 "action MeshelInstallation/RemoteWarning/OK"}},
        AddCase{"ListRemote", "typical-home", true,
                {"state MeshelDeviceList", "action MeshelDeviceList/AddMeshel", "state MeshelInstallation/RemoteWarning",
                 "action MeshelInstallation/RemoteWarning/OK"}},
        AddCase{"IntroLocal", "empty-home", false,
                {"state MeshelInstallation", "action MeshelInstallation/AddMeshel", "state MeshelInstallation/Preparation"}},
        AddCase{"ListLocal", "typical-home", false,
                {"state MeshelDeviceList", "action MeshelDeviceList/AddMeshel", "state MeshelInstallation/Preparation"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
