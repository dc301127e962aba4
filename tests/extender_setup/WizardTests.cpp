#include <algorithm>

#include "ExtenderTestSupport.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteCoordinator.h"
#include "flows/extender_setup/wizard/KSMZRequiredItemsTipsCoordinator.h"
#include "flows/extender_setup/wizard/KSMZTipsViewControllers.h"
#include "flows/extender_setup/wizard/KSVidoraConnectionTipsCoordinator.h"
#include "services/KSMeshelRenamingInfoRequester.h"
#include "platform/ui/SafariViewController.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

using namespace kestrune;
using namespace extender;

namespace {

constexpr double kModal = platform::kModalTransitionDuration;
constexpr double kPush = platform::kNavigationTransitionDuration;
// The Wi-Fi configuration check's overlay, shown and dismissed around the gateway's answers.
constexpr double kConfigurationCheck = 2 * kModal + 0.2;

// Step titles, as the wizard's navigation bar shows them.
const char* kRequiredItems = "Before you start";
const char* kUseCase = "Use";
const char* kConnectionType = "Connection";
const char* kPlacement = "Placement";
const char* kEthernetTips = "Cable";
const char* kConnectionTestIntro = "Connection test";
const char* kConnectionTest = "Connection test";  // the test screen has the intro's title
const char* kSwitchOn = "Switch on";
const char* kPairing = "Pairing";
const char* kSetTopBox = "Vidora";
const char* kInstalled = "Installed";

class WizardTest : public ExtenderFixture {
public:
    explicit WizardTest(const std::string& scenario = "empty-home") : ExtenderFixture(scenario) {}

    void openWizard() {
        launch();
        ASSERT_TRUE(env.runUntilAdvancing([&] { return childIs<KSMeshelSetupViewController>() || list(); }, 60));
        env.fastForwardBy(kPush);
        ASSERT_TRUE(ui.tapButton("Add a Meshel"));
        env.fastForwardBy(kModal);
        ASSERT_EQ(ui.title(), kRequiredItems) << screen();
    }
    /// Taps a bottom button or a bar item and lets the change end. A connection type choice first runs the Wi-Fi
    /// configuration check: its overlay comes and goes before the next step is pushed.
    void tap(const std::string& what, double settle = kPush) {
        ASSERT_TRUE(ui.tapButton(what) || ui.tapBarItem(what)) << what << ": " << ui.lastFailure() << "\n" << screen();
        if (what == "By cable" || what == "By Wi-Fi") settle += kConfigurationCheck;
        env.fastForwardBy(settle);
    }
    std::shared_ptr<KSMZRequiredItemsTipsCoordinator> wizard() const {
        auto r = root();
        if (!r) return nullptr;
        for (const auto& c : r->childCoordinators())
            if (auto w = std::dynamic_pointer_cast<KSMZRequiredItemsTipsCoordinator>(c)) return w;
        return nullptr;
    }
    /// The running steps, the first one included: each step runs the next as its only child.
    std::size_t runningSteps() const {
        std::size_t n = 0;
        std::shared_ptr<KSCoordinator> step = wizard();
        while (step) {
            ++n;
            auto base = std::dynamic_pointer_cast<KSBaseCoordinator>(step);
            auto children = base ? base->childCoordinators() : std::vector<std::shared_ptr<KSCoordinator>>();
            step = children.empty() ? nullptr : children.back();
        }
        return n;
    }
    /// The titles of the wizard's navigation stack, bottom first.
    Lines wizardStack() const {
        Lines out;
        auto presented = landing() ? landing()->presentedViewController() : nullptr;
        auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(presented);
        if (!navigation) return out;
        for (const auto& screen : navigation->viewControllers())
            out.push_back(screen->navigationItem()->title().value_or("?"));
        return out;
    }
    std::shared_ptr<KSInstallationCompleteViewController> installationComplete() const {
        auto found = ks_childViewControllersOfType<KSInstallationCompleteViewController>(ui.visibleScreen());
        return found.empty() ? nullptr : found.front();
    }
    /// Walks from the required items to the screen before installation complete: the taps of one road.
    static std::vector<std::string> road(bool improveVidora, bool ethernet) {
        std::vector<std::string> taps = {"Next", improveVidora ? "Connect my Vidora" : "Extend my Wi-Fi",
                                         ethernet ? "By cable" : "By Wi-Fi", "Next"};
        if (ethernet) {
            taps.push_back("Next");
        } else {
            taps.insert(taps.end(), {"Start the test", "Next"});  // the test's result, then on
        }
        taps.insert(taps.end(), {ethernet ? "The light is white" : "The light blinks white", "The light is white"});
        if (improveVidora) taps.push_back("Next");
        return taps;
    }
    /// One tap of a road; the connection test measures for a while before its Next can be tapped.
    void walk(const std::string& step) {
        tap(step);
        if (step == "Start the test") env.fastForwardBy(2.0);
    }
};

// --- the whole road, for each use case and connection type ---

struct RoadCase {
    const char* name;
    bool improveVidora;
    bool ethernet;
    Lines titles;  // the screens in order, from the required items to installation complete
    Lines events;  // from the required items on
};
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class WizardRoadTest : public WizardTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(WizardRoadTest, WalksTheScreensInOrderAndDoneReturnsToTheLanding) {
    const auto& c = GetParam();
    openWizard();
    recorder->events.clear();
    Lines titles = {ui.title()};
    for (const auto& step : road(c.improveVidora, c.ethernet)) {
        walk(step);
        titles.push_back(ui.title());
    }
    EXPECT_EQ(titles, c.titles);
    auto session = client->services()->session();
    EXPECT_EQ(session->usageMode(), c.improveVidora ? 2u : 1u);
    EXPECT_EQ(session->connectionType(), c.ethernet ? 1u : 2u);
    EXPECT_EQ(wizardStack(), c.titles);  // one pushed container per step

    // Without renaming info the rename row is collapsed.
    auto complete = installationComplete();
    ASSERT_TRUE(complete);
    EXPECT_TRUE(complete->hiddenRenameItemConstraint()->isActive());
    EXPECT_FALSE(ui.find("Name"));

    const auto calls = topologyCalls();
    tap("Done", kModal);
    EXPECT_FALSE(landing()->presentedViewController());
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_FALSE(wizard());
    // The landing reads the topology again.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return topologyCalls() == calls + 1; }, 5));
    ASSERT_TRUE(waitFor<KSMeshelSetupViewController>(5));
    EXPECT_EQ(recorder->events, c.events);
}

Lines roadEvents(bool improveVidora, bool ethernet) {
    Lines e = {"action MeshelInstallation/Preparation/Next", "state MeshelInstallation/UseCase",
               improveVidora ? "action MeshelInstallation/UseCase/PairTV" : "action MeshelInstallation/UseCase/ExtendWlan",
               "state MeshelInstallation/ConnectionType",
               ethernet ? "action MeshelInstallation/ConnectionType/Ethernet" : "action MeshelInstallation/ConnectionType/Wlan",
               "state MeshelInstallation/IssueResolution/CheckConfiguration", "state MeshelInstallation/Placement", "action MeshelInstallation/Placement/Continue"};
    if (ethernet) {
        e.insert(e.end(), {"state MeshelInstallation/ConnectEthernet", "action MeshelInstallation/ConnectEthernet/Continue"});
    } else {
        // The phone on the gateway's 5 GHz Wi-Fi at -52 dBm (the empty home's only device): an excellent connection.
        e.insert(e.end(), {"state MeshelInstallation/ConnectWlan", "action MeshelInstallation/ConnectWlan/Test",
                           "state MeshelInstallation/ConnectWlan/Testing",
                           "state MeshelInstallation/ConnectWlan/ConnectionExcellent",
                           "action MeshelInstallation/ConnectWlan/ConnectionExcellent/Continue"});
    }
    e.insert(e.end(), {"state MeshelInstallation/SwitchOn", "action MeshelInstallation/SwitchOn/LedIsOK",
                       "state MeshelInstallation/Pairing", "action MeshelInstallation/Pairing/LedIsWhite"});
    if (improveVidora) e.insert(e.end(), {"state MeshelInstallation/ConnectTV", "action MeshelInstallation/ConnectTV/Next"});
    e.insert(e.end(), {"state MeshelInstallation/InstallationComplete", "action MeshelInstallation/InstallationComplete/Done",
                       "state MeshelInstallation"});
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, WizardRoadTest,
    ::testing::Values(
        RoadCase{"ExtendRangeByCable", false, true,
                 {kRequiredItems, kUseCase, kConnectionType, kPlacement, kEthernetTips, kSwitchOn, kPairing, kInstalled},
                 roadEvents(false, true)},
        RoadCase{"ExtendRangeByWiFi", false, false,
                 {kRequiredItems, kUseCase, kConnectionType, kPlacement, kConnectionTestIntro, kConnectionTest, kSwitchOn,
                  kPairing, kInstalled},
                 roadEvents(false, false)},
        RoadCase{"SetTopBoxByCable", true, true,
                 {kRequiredItems, kUseCase, kConnectionType, kPlacement, kEthernetTips, kSwitchOn, kPairing, kSetTopBox,
                  kInstalled},
                 roadEvents(true, true)},
        RoadCase{"SetTopBoxByWiFi", true, false,
                 {kRequiredItems, kUseCase, kConnectionType, kPlacement, kConnectionTestIntro, kConnectionTest, kSwitchOn,
                  kPairing, kSetTopBox, kInstalled},
                 roadEvents(true, false)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Back and the back swipe at each step ---

struct BackCase {
    const char* name;
    bool swipeOnEven;  // which steps of the road (counted from the required items, 0) are left by a swipe
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class WizardBackTest : public WizardTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(WizardBackTest, BackAndSwipeBackReturnStepByStepAndAChoiceCanBeMadeAgain) {
    openWizard();
    const auto steps = road(true, false);
    Lines forward = {ui.title()};
    for (const auto& step : steps) {
        walk(step);
        forward.push_back(ui.title());
        EXPECT_EQ(runningSteps(), forward.size()) << "after " << step;
    }
    // Back from every step, alternating the Back item and a completed swipe, down to the required items. The two
    // rows swap the parity, so every step is left once by its Back item and once by a swipe.
    for (std::size_t i = forward.size() - 1; i >= 1; --i) {
        const bool swipe = (i % 2 == 0) == GetParam().swipeOnEven;
        if (swipe) {
            ASSERT_TRUE(ui.swipeBack(true)) << forward[i] << ": " << ui.lastFailure();
            env.fastForwardBy(kPush);
        } else {
            tap("Back");
        }
        ASSERT_EQ(ui.title(), forward[i - 1]) << (swipe ? "swipe" : "Back") << " from " << forward[i];
        EXPECT_EQ(wizardStack().size(), i);
        EXPECT_EQ(runningSteps(), i) << "the step left by " << (swipe ? "a swipe" : "Back") << " from " << forward[i]
                                     << " is still running";
    }
    // The first step has no Back and cannot be swiped.
    EXPECT_EQ(ui.title(), kRequiredItems);
    EXPECT_FALSE(ui.find("Back"));
    EXPECT_FALSE(ui.swipeBack(true));
    EXPECT_EQ(wizard()->childCoordinators().size(), 0u);
    // Going back and choosing the other use case replaces the usage mode.
    tap("Next");
    tap("Extend my Wi-Fi");
    EXPECT_EQ(client->services()->session()->usageMode(), 1u);
    tap("Back");
    tap("Connect my Vidora");
    EXPECT_EQ(client->services()->session()->usageMode(), 2u);
    EXPECT_EQ(ui.title(), kConnectionType);
}

INSTANTIATE_TEST_SUITE_P(
    Parities, WizardBackTest,
    ::testing::Values(BackCase{"SwipeFromEvenSteps", true}, BackCase{"SwipeFromOddSteps", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap on the connection type while the screen is leaving (a completed swipe or Back still sliding) reaches
// nothing: no choice is reported, the session keeps no connection type and no check starts.
TEST_F(WizardTest, AChoiceTappedWhileTheConnectionTypeLeavesIsIgnored) {
    struct Row {
        const char* name;
        bool swipe;
        const char* choice;
    };
    const Row rows[] = {{"swipe back, By Wi-Fi", true, "By Wi-Fi"},
                        {"swipe back, By cable", true, "By cable"},
                        {"Back, By Wi-Fi", false, "By Wi-Fi"}};
    openWizard();
    tap("Next");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tap("Extend my Wi-Fi");
        ASSERT_EQ(ui.title(), kConnectionType);
        recorder->events.clear();
        // Where the choice is on the screen, as the finger finds it.
        const auto elements = ui.elements();
        const auto at = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.text == row.choice; });
        ASSERT_NE(at, elements.end());
        const int number = static_cast<int>(at - elements.begin()) + 1;
        if (row.swipe) {
            ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
        } else {
            ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
        }
        EXPECT_FALSE(ui.tap(number));
        EXPECT_EQ(ui.lastFailure(), "touches are ignored");
        env.fastForwardBy(kPush + kConfigurationCheck);
        EXPECT_EQ(ui.title(), kUseCase);
        EXPECT_EQ(client->services()->session()->connectionType(), 0u);
        EXPECT_EQ(runningSteps(), 2u);
        EXPECT_EQ(recorder->events, Lines({"state MeshelInstallation/UseCase"}));
    }
}

// --- the stop-installation question at each step ---

struct CancelCase {
    const char* name;
    std::size_t taps;  // taps of the set-top box road before Cancel
    const char* title;
    const char* state;
    bool ethernet = false;  // the road by cable (else by Wi-Fi)
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class WizardCancelTest : public WizardTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(WizardCancelTest, StopClosesTheWholeWizardAndContinueKeepsTheStep) {
    const auto& c = GetParam();
    openWizard();
    const auto steps = road(true, c.ethernet);
    for (std::size_t i = 0; i < c.taps; ++i) walk(steps[i]);
    ASSERT_EQ(ui.title(), c.title);
    const auto stack = wizardStack();
    recorder->events.clear();

    // Refused: the step stays as it was.
    tap("Cancel", kModal);
    EXPECT_TRUE(hasText("Do you want to stop the installation?")) << screen();
    tap("Continue installation", kModal);
    EXPECT_EQ(ui.title(), c.title);
    EXPECT_EQ(wizardStack(), stack);

    // Confirmed: every step goes, the wizard is dismissed and the landing reads the topology again.
    const auto calls = topologyCalls();
    tap("Cancel", kModal);
    ASSERT_TRUE(ui.tapButton("Stop installation"));
    // The question goes, then every step, and the first step dismisses the wizard, animated.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !landing()->presentedViewController(); }, 3.0));
    EXPECT_FALSE(landing()->presentedViewController()) << screen() << platform::UIReport::lastMessage();
    EXPECT_FALSE(wizard());
    EXPECT_TRUE(root()->childCoordinators().empty());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return topologyCalls() == calls + 1; }, 5));
    ASSERT_TRUE(waitFor<KSMeshelSetupViewController>(5));
    env.fastForwardBy(kPush);
    const std::string state = c.state;
    const std::string confirmation = "MeshelInstallation/CancelInstallationConfirmation";
    // The step stays on screen under the question: its state is not reported again, nor is the question's.
    EXPECT_EQ(recorder->events,
              Lines({"action " + state + "/Cancel", "state " + confirmation, "action " + confirmation + "/Continue",
                     "action " + state + "/Cancel", "action " + confirmation + "/Stop", "state MeshelInstallation"}));
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WizardCancelTest,
    ::testing::Values(CancelCase{"RequiredItems", 0, kRequiredItems, "MeshelInstallation/Preparation"},
                      CancelCase{"UseCase", 1, kUseCase, "MeshelInstallation/UseCase"},
                      CancelCase{"ConnectionType", 2, kConnectionType, "MeshelInstallation/ConnectionType"},
                      CancelCase{"Placement", 3, kPlacement, "MeshelInstallation/Placement"},
                      CancelCase{"EthernetTips", 4, kEthernetTips, "MeshelInstallation/ConnectEthernet", true},
                      CancelCase{"ConnectionTestIntro", 4, kConnectionTestIntro, "MeshelInstallation/ConnectWlan"},
                      CancelCase{"ConnectionTest", 5, kConnectionTest, "MeshelInstallation/ConnectWlan/ConnectionExcellent"},
                      CancelCase{"SwitchOn", 6, kSwitchOn, "MeshelInstallation/SwitchOn"},
                      CancelCase{"Pairing", 7, kPairing, "MeshelInstallation/Pairing"},
                      CancelCase{"SetTopBoxTips", 8, kSetTopBox, "MeshelInstallation/ConnectTV"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- side screens ---

TEST_F(WizardTest, LearnMoreAndInformationScreensReturnToTheirStep) {
    openWizard();
    tap("Next");
    recorder->events.clear();
    // Each information screen runs as a child of its step while it is up, and is removed by its Done.
    EXPECT_EQ(runningSteps(), 2u);
    tap("What is the difference?", kModal);
    EXPECT_EQ(runningSteps(), 3u);
    EXPECT_EQ(ui.title(), "The difference");
    EXPECT_FALSE(ui.find("Cancel"));
    tap("Done", kModal);
    EXPECT_EQ(ui.title(), kUseCase);
    EXPECT_EQ(runningSteps(), 2u);
    tap("Extend my Wi-Fi");
    tap("Which one is right for me?", kModal);
    EXPECT_EQ(runningSteps(), 4u);
    EXPECT_EQ(ui.title(), "Connection types");
    tap("Done", kModal);
    EXPECT_EQ(ui.title(), kConnectionType);
    EXPECT_EQ(runningSteps(), 3u);
    tap("By cable");
    tap("Next");
    tap("Next");
    EXPECT_EQ(runningSteps(), 6u);
    tap("The light is not white", kModal);
    EXPECT_EQ(runningSteps(), 7u);
    EXPECT_EQ(ui.title(), "The light is different");
    {
        // Cable chosen: three checks and the cable's closing text, in the semi-light face.
        auto info = ks_childViewControllersOfType<KSInformationViewController>(ui.visibleScreen());
        ASSERT_EQ(info.size(), 1u);
        auto text = info.front()->textLabel()->attributedText();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->string(),
                  "Check the following:\n\u2022\tThe Meshel is plugged into a working power socket.\n\u2022\tThe cable "
                  "is firmly plugged in at both ends.\n\u2022\tThe other end is in a yellow port of your Harbex.\n\nIf the "
                  "light is still not white, unplug the Meshel for ten seconds and plug it in again.");
        EXPECT_EQ(text->attributesAt(0).font->name, "Kestrune Sans SemiLight");
        EXPECT_EQ(text->attributesAt(0).font->pointSize, 18);
    }
    tap("Done", kModal);
    EXPECT_EQ(ui.title(), kSwitchOn);
    EXPECT_EQ(runningSteps(), 6u);
    tap("The light is white");
    tap("What is pairing?", kModal);
    EXPECT_EQ(runningSteps(), 8u);
    EXPECT_EQ(ui.title(), "Pairing");
    EXPECT_TRUE(hasText("Pairing lets your Harbex and your Meshel recognise each other, so that your Meshel takes over "
                        "the Wi-Fi settings of your Harbex."));
    tap("Done", kModal);
    EXPECT_EQ(ui.title(), kPairing);
    EXPECT_EQ(runningSteps(), 7u);
    EXPECT_EQ(recorder->events,
              Lines({"action MeshelInstallation/UseCase/WhatsTheDifference",
                     "state MeshelInstallation/UseCase/WhatsTheDifference",
                     "action MeshelInstallation/UseCase/WhatsTheDifference/Done", "state MeshelInstallation/UseCase",
                     "action MeshelInstallation/UseCase/ExtendWlan", "state MeshelInstallation/ConnectionType",
                     "action MeshelInstallation/ConnectionType/ConnectionTypeInfo",
                     "state MeshelInstallation/ConnectionType/ConnectionTypeInfo",
                     "action MeshelInstallation/ConnectionType/ConnectionTypeInfo/Done",
                     "state MeshelInstallation/ConnectionType", "action MeshelInstallation/ConnectionType/Ethernet",
                     "state MeshelInstallation/IssueResolution/CheckConfiguration",
                     "state MeshelInstallation/Placement", "action MeshelInstallation/Placement/Continue",
                     "state MeshelInstallation/ConnectEthernet", "action MeshelInstallation/ConnectEthernet/Continue",
                     "state MeshelInstallation/SwitchOn", "action MeshelInstallation/SwitchOn/LedIsNotOK",
                     "state MeshelInstallation/SwitchOn/LedIsNotOK", "action MeshelInstallation/SwitchOn/LedIsNotOK/Done",
                     "state MeshelInstallation/SwitchOn", "action MeshelInstallation/SwitchOn/LedIsOK",
                     "state MeshelInstallation/Pairing", "action MeshelInstallation/Pairing/WhatIsPairing",
                     "state MeshelInstallation/Pairing/WhatIsPairing",
                     "action MeshelInstallation/Pairing/WhatIsPairing/Done", "state MeshelInstallation/Pairing"}));
}

// --- the host's cancel in the middle of the wizard ---

TEST_F(WizardTest, TheHostsCancelEndsWizardAndLandingOnce) {
    openWizard();
    for (const auto& step : {"Next", "Extend my Wi-Fi", "By Wi-Fi", "Next"}) tap(step);
    tap("Cancel", kModal);  // a question is up, too
    std::weak_ptr<KSMZRequiredItemsTipsCoordinator> weakWizard = wizard();
    client->cancelWLANSetup();
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(weakWizard.lock());
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_FALSE(nav->delegate());
    const auto ended = sim.trafficMark();
    env.fastForwardBy(30);
    EXPECT_EQ(sim.callsBegunSince(ended), std::vector<std::string>{});
    client->cancelWLANSetup();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

// --- installation complete: renaming ---

class RenameTest : public WizardTest {
public:
    RenameTest() : WizardTest("typical-home") {
        // Both bands alike and WPS on: the Wi-Fi configuration check finds nothing and the road goes on.
        sim.updateHome([](nlohmann::json& document) {
            document["wifi"]["WPSEnable"] = true;
            document["wifi"]["wlanvap"]["wl0"] = document["wifi"]["wlanvap"]["wl1"];
        });
    }
    std::optional<std::string> gatewayName(const std::string& key) {
        std::optional<std::string> name;
        sim.updateHome([&](nlohmann::json& document) { name = find(document["topology"], key); });
        return name;
    }
    static std::optional<std::string> find(const nlohmann::json& node, const std::string& key) {
        if (node.value("Key", std::string()) == key) return node.value("Name", std::string());
        if (node.contains("Children"))
            for (const auto& c : node["Children"])
                if (auto n = find(c, key)) return n;
        return std::nullopt;
    }
    void rename(const std::string& name) {
        tap("Name");
        ASSERT_TRUE(ui.clearText()) << ui.lastFailure();
        ASSERT_TRUE(ui.typeText(name)) << ui.lastFailure();
        ASSERT_TRUE(ui.tapBarItem("Done")) << ui.lastFailure();
        ASSERT_TRUE(env.runUntilAdvancing([&] { return ui.title() == kInstalled && !ui.touchesIgnored(); }, 20));
        env.fastForwardBy(kPush);
    }
};

TEST_F(RenameTest, InstallationCompleteRenamesTheExtenderFoundByItsMACAddress) {
    openWizard();
    const auto steps = road(false, true);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) tap(steps[i]);
    ASSERT_EQ(ui.title(), kPairing);
    // The pairing found the extender: its name is looked up by the MAC address into the session.
    const std::string mac = "3C:58:5D:10:20:02";
    bool looked = false;
    client->services()->meshelNameRequester()->requestNameForMeshelWithNodeKey(
        mac, [&](const std::shared_ptr<KSMeshelRenamingInfo>& info) {
            client->services()->session()->setPairedBoxRenamingInfo(info);
            looked = true;
        });
    ASSERT_TRUE(env.runUntil([&] { return looked; }));
    ASSERT_TRUE(client->services()->session()->pairedBoxRenamingInfo());
    tap(steps.back());
    ASSERT_EQ(ui.title(), kInstalled);
    EXPECT_FALSE(installationComplete()->hiddenRenameItemConstraint()->isActive());
    EXPECT_EQ(installationComplete()->renameButton()->name(), std::optional<std::string>("Meshel office"));
    recorder->events.clear();

    rename("Study");
    EXPECT_EQ(installationComplete()->renameButton()->name(), std::optional<std::string>("Study"));
    EXPECT_EQ(gatewayName(mac), std::optional<std::string>("Study"));
    // The second rename starts from the first one's name; the session keeps the name of pairing time.
    tap("Name");
    EXPECT_TRUE(ui.find("Study")) << screen();
    tap("Cancel");
    EXPECT_EQ(ui.title(), kInstalled);
    EXPECT_EQ(installationComplete()->renameButton()->name(), std::optional<std::string>("Study"));
    rename("Attic");
    EXPECT_EQ(gatewayName(mac), std::optional<std::string>("Attic"));
    EXPECT_EQ(client->services()->session()->pairedBoxRenamingInfo()->currentName(), "Meshel office");
    EXPECT_EQ(recorder->events.front(), "action MeshelInstallation/InstallationComplete/ChangeName");
    EXPECT_NE(std::find(recorder->events.begin(), recorder->events.end(),
                        "state MeshelInstallation/InstallationComplete/ChangeName"),
              recorder->events.end());

    // The help link opens in the app.
    tap("Learn more about your Meshel", kModal);
    auto page = std::dynamic_pointer_cast<platform::SafariViewController>(ui.visibleScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), "https://help.kestrune.example/meshel/installed");
    tap("Done", kModal);
    EXPECT_EQ(ui.title(), kInstalled);
    tap("Done", kModal);
    EXPECT_FALSE(wizard());
    ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>(10));
    EXPECT_EQ(rows().at(1).substr(0, 5), "Attic");
}

}  // namespace
