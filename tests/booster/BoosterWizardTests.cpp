// The booster installation wizard through the UI driver on the mock clock: both roads to installation complete,
// pairing detection (found after 35 s, time-outs counted without the time the reads take, a failed read with
// Try again), the side screens, Back and the stop-installation question, and the host's cancel call during
// detection.
#include "BoosterWizardTestSupport.h"
#include "flows/booster/wizard/KSHXInstallationCompleteViewCoordinator.h"
#include "flows/booster/wizard/KSHXSideScreens.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using namespace booster;
using gatewaysim::Fault;

namespace {

using Lines = std::vector<std::string>;

using BoosterWizardTest = BoosterWizardFixture;

TEST_F(BoosterWizardTest, WiFiRoadFindsTheBoosterAfter35SecondsAndClosesWithDone) {
    openWizard();
    walkToConnectionType();
    tap("By Wi-Fi");
    ASSERT_EQ(ui.title(), "Wi-Fi pairing");
    sim.clearRequestLog();
    sim.changeBoosterAfter(35.0, {{"present", true}, {"active", true}});
    tap("Next");
    EXPECT_TRUE(hasText("Looking for your Skyrel...")) << screen();
    auto running = detection();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->connectionType, KSHXPairingConnectionTypeWLAN);
    env.fastForwardBy(33.0);
    EXPECT_EQ(presenceReads(), 7u);  // counted 0, 5, ... 30
    EXPECT_FALSE(hasText("Your Harbex has found your Skyrel."));
    env.fastForwardBy(3.0);
    EXPECT_EQ(presenceReads(), 8u);
    EXPECT_EQ(running->elapsedTime(), 35.0);
    EXPECT_FALSE(running->pollingTimer());
    env.fastForwardBy(2.0);  // the full bar for 1 s, then the success screen
    EXPECT_TRUE(hasText("Your Harbex has found your Skyrel.")) << screen();
    tap("Next");
    EXPECT_FALSE(detection());
    ASSERT_EQ(ui.title(), "Installation complete") << screen();
    auto complete = find<KSHXInstallationCompleteViewCoordinator>();
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->mode, KSHXInstallationCompleteModeWLAN);
    EXPECT_EQ(complete->installationCompleteViewController()->headerImageView()->image()->name(),
              "12_installation_complete_wlan");
    EXPECT_FALSE(ui.find("Back"));
    EXPECT_FALSE(ui.swipeBack(true));
    env.fastForwardBy(1.0);
    ASSERT_EQ(ui.title(), "Installation complete");
    EXPECT_EQ(presenceReads(), 8u);  // nothing polls any more

    tap("Done");
    EXPECT_FALSE(wizardIsOpen());
    EXPECT_FALSE(nav->presentedViewController());
    // The landing is in view again and checks: the booster is there now, its status table shows.
    ASSERT_TRUE(waitForState(KSHXLandingViewStateBoosterStatus));
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 0);

    const Lines expected = {
        "state SkyrelInstallation", "action SkyrelInstallation/Install",
        "state SkyrelInstallation/Preparation", "action SkyrelInstallation/Preparation/Next",
        "state SkyrelInstallation/ReceptionCheck", "action SkyrelInstallation/ReceptionCheck/Next",
        "state SkyrelInstallation/WindowPreparation", "action SkyrelInstallation/WindowPreparation/Next",
        "state SkyrelInstallation/Attention", "action SkyrelInstallation/Attention/Next",
        "state SkyrelInstallation/Positioning", "action SkyrelInstallation/Positioning/Next",
        "state SkyrelInstallation/OutsidePositioning", "action SkyrelInstallation/OutsidePositioning/Next",
        "state SkyrelInstallation/AntennaConnection", "action SkyrelInstallation/AntennaConnection/Next",
        "state SkyrelInstallation/IndoorPositioning", "action SkyrelInstallation/IndoorPositioning/Next",
        "state SkyrelInstallation/SwitchOn", "action SkyrelInstallation/SwitchOn/Next",
        "state SkyrelInstallation/ConnectionType", "action SkyrelInstallation/ConnectionType/Wlan",
        "state SkyrelInstallation/PairingWLAN", "action SkyrelInstallation/PairingWLAN/Next",
        "state SkyrelInstallation/PairingWLAN/PairingInProgress", "state SkyrelInstallation/PairingWLAN/PairingSuccessful",
        "action SkyrelInstallation/PairingWLAN/PairingSuccessful/Next", "state SkyrelInstallation/InstallationComplete",
        "action SkyrelInstallation/InstallationComplete/Done", "state SkyrelStatus"};
    EXPECT_EQ(recorder->events, expected);
}

TEST_F(BoosterWizardTest, CableRoadFindsABoosterAlreadyThereAtTheFirstCheck) {
    openWizard();
    walkToConnectionType();
    tap("By cable");
    ASSERT_EQ(ui.title(), "Direct connection");
    tap("Next");
    ASSERT_EQ(ui.title(), "Cable connection");
    sim.changeBooster({{"present", true}, {"active", true}});
    sim.clearRequestLog();
    tap("Next");  // the overlay, then the first check at once
    auto running = detection();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->connectionType, KSHXPairingConnectionTypeEthernet);
    EXPECT_EQ(presenceReads(), 1u);
    EXPECT_FALSE(running->pollingTimer());  // no timer was ever needed
    env.fastForwardBy(2.0);  // the full bar for 1 s, then the success screen
    EXPECT_TRUE(hasText("Your Harbex has found your Skyrel.")) << screen();
    tap("Next");
    ASSERT_EQ(ui.title(), "Installation complete");
    auto complete = find<KSHXInstallationCompleteViewCoordinator>();
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->mode, KSHXInstallationCompleteModeCable);
    EXPECT_EQ(complete->installationCompleteViewController()->headerImageView()->image()->name(),
              "12_installation_complete_cable");
    // The LED behaviour opens over the screen and leaves it as it was.
    tap("What the light means");
    ASSERT_EQ(ui.title(), "The Skyrel's lights") << screen();
    EXPECT_EQ(complete->childCoordinators().size(), 1u);
    tap("Done");
    ASSERT_EQ(ui.title(), "Installation complete");
    EXPECT_TRUE(complete->childCoordinators().empty());
    tap("Done");
    EXPECT_FALSE(wizardIsOpen());
    EXPECT_FALSE(nav->presentedViewController());
    const auto& events = recorder->events;
    for (const char* state : {"state SkyrelInstallation/DirectCableConnection", "state SkyrelInstallation/CableConnection",
                              "state SkyrelInstallation/CableConnection/PairingInProgress",
                              "state SkyrelInstallation/CableConnection/PairingSuccessful",
                              "action SkyrelInstallation/InstallationComplete/LedBehaviour", "state SkyrelLEDBehaviour"})
        EXPECT_NE(std::find(events.begin(), events.end(), state), events.end()) << state;
}

// With the booster never there, the time-out comes at 120 s of counted time: the 2 s each read takes on the
// gateway is not counted. The first time-out is acknowledged with OK; the next offers Restart only, which closes
// the wizard.
TEST_F(BoosterWizardTest, TimeOutsCountOnlyTheWaitsAndTheSecondOffersRestart) {
    openWizard();
    walkToConnectionType();
    tap("By Wi-Fi");
    sim.injectFault(Fault::delay(2.0, 1000).on(kPresence));
    sim.clearRequestLog();
    const double start = env.now();
    ASSERT_TRUE(ui.tapButton("Next"));
    // 25 reads of 2 s and 24 waits of 5 s: 170 s after the overlay appeared.
    env.fastForwardTo(start + 169.0);  // the last read, at 120 s of counted time, is on its way
    EXPECT_FALSE(hasText("Skyrel not found")) << screen();
    EXPECT_EQ(detection()->elapsedTime(), 120.0);
    env.fastForwardTo(start + 172.0);
    EXPECT_TRUE(hasText("Skyrel not found")) << screen();
    EXPECT_TRUE(hasText("Your Harbex did not find the booster. Check that it is switched on and pair it again."));
    EXPECT_EQ(presenceReads(), 25u);
    EXPECT_FALSE(ui.find("Restart installation"));
    auto step = find<KSHXPairingInstructionsViewCoordinator>();
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->pairingDidTimeout());
    tap("OK");
    EXPECT_FALSE(detection());
    EXPECT_TRUE(step->pairingDidTimeout());
    ASSERT_EQ(ui.title(), "Wi-Fi pairing");

    sim.clearFaults();
    tap("Next");
    EXPECT_TRUE(detection()->timeoutBefore);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Skyrel not found"); }, 200));
    env.fastForwardBy(1.0);
    EXPECT_TRUE(hasText("Your Harbex still does not find the booster. Start the installation again."));
    EXPECT_FALSE(ui.find("OK"));
    tap("Restart installation");
    EXPECT_FALSE(wizardIsOpen());
    EXPECT_FALSE(nav->presentedViewController());
    const auto& events = recorder->events;
    for (const char* entry : {"state SkyrelInstallation/PairingWLAN/PairingFailedWLAN",
                              "action SkyrelInstallation/PairingWLAN/PairingFailedWLAN/OK",
                              "state SkyrelInstallation/PairingWLAN/PairingFailedRestart",
                              "action SkyrelInstallation/PairingWLAN/PairingFailedRestart/RestartInstallation"})
        EXPECT_NE(std::find(events.begin(), events.end(), entry), events.end()) << entry;
}

// The 10th read fails: the error screen offers Try again, Open settings and Cancel. Open settings keeps it;
// Try again starts over from a counted time of 0; Cancel shows the step again with its flag as it was.
TEST_F(BoosterWizardTest, AFailedReadOffersRetryWhichStartsTheCountAgain) {
    openWizard();
    walkToConnectionType();
    tap("By cable");
    tap("Next");
    sim.changeBoosterAfter(44.0, {{"presenceFails", true}});
    sim.clearRequestLog();
    ASSERT_TRUE(ui.tapButton("Next"));
    ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Something went wrong"); }, 120)) << screen();
    env.fastForwardBy(1.0);
    EXPECT_EQ(detection()->elapsedTime(), 45.0);
    EXPECT_FALSE(detection()->pollingTimer());
    for (const char* button : {"Try again", "Open settings", "Cancel"}) EXPECT_TRUE(ui.find(button)) << button;

    tap("Open settings");
    EXPECT_EQ(platform::Application::shared().openedURLs(), Lines({"app-settings:"}));
    EXPECT_TRUE(hasText("Something went wrong"));
    EXPECT_EQ(detection()->childCoordinators().size(), 1u);

    sim.changeBooster({{"presenceFails", false}});
    sim.clearRequestLog();
    const double retry = env.now();
    ASSERT_TRUE(ui.tapButton("Try again"));
    env.fastForwardBy(1.0);
    EXPECT_TRUE(hasText("Looking for your Skyrel...")) << screen();
    EXPECT_EQ(detection()->elapsedTime(), 0.0);
    EXPECT_EQ(presenceReads(), 1u);
    // A full 120 s of counted time again before the time-out.
    env.fastForwardTo(retry + 119.0);
    EXPECT_FALSE(hasText("Skyrel not found"));
    ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Skyrel not found"); }, 10));
    env.fastForwardBy(1.0);
    EXPECT_EQ(presenceReads(), 25u);
    tap("OK");
    auto step = find<KSHXCableConnectionViewCoordinator>();
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->pairingDidTimeout());

    // Cancel on the error screen: the step again, its flag unchanged.
    sim.changeBooster({{"presenceFails", true}});
    tap("Next");
    ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Something went wrong"); }, 60)) << screen();
    env.fastForwardBy(1.0);
    tap("Cancel");
    EXPECT_FALSE(detection());
    ASSERT_EQ(ui.title(), "Cable connection");
    EXPECT_TRUE(step->pairingDidTimeout());
    const auto& events = recorder->events;
    for (const char* entry : {"state SkyrelErrorNoInternet", "action SkyrelErrorNoInternet/OpenSystemSettings",
                              "action SkyrelErrorNoInternet/Retry", "action SkyrelErrorNoInternet/Cancel",
                              "state SkyrelInstallation/CableConnection/PairingFailedEthernet"})
        EXPECT_NE(std::find(events.begin(), events.end(), entry), events.end()) << entry;
}

TEST_F(BoosterWizardTest, SideScreensOpenOverTheirStepAndCloseWithDone) {
    openWizard();
    tap("Next");
    tap("Next");
    ASSERT_EQ(ui.title(), "Window preparation");
    auto window = find<KSHXWindowPreparationViewCoordinator>();
    tap("Safety information");
    ASSERT_EQ(ui.title(), "Safety information") << screen();
    auto security = find<KSHXSecurityInformationViewCoordinator>();
    ASSERT_TRUE(security);
    EXPECT_EQ(security->screen()->label("detailsLabel")->displayedText(),
              "•\tInstall the antenna from inside only.\n•\tNever install during a thunderstorm.\n"
              "•\tKeep children away from the open window.\n•\tUse only the bracket that came with the booster.\n"
              "•\tDo not drill into the window frame.\n•\tKeep the cable away from heaters.\n"
              "•\tAsk for help if the window is hard to reach.");
    EXPECT_FALSE(ui.swipeBack(true));
    tap("Done");
    ASSERT_EQ(ui.title(), "Window preparation");
    EXPECT_TRUE(window->childCoordinators().empty());

    tap("Next");
    tap("Next");
    ASSERT_EQ(ui.title(), "Positioning");
    auto positioning = find<KSHXPositioningViewCoordinator>();
    tap("Moving it later");
    ASSERT_EQ(ui.title(), "Moving your Skyrel") << screen();
    EXPECT_TRUE(hasText("To move your Skyrel later:\n\n1.\tSwitch the booster off.\n"
                        "2.\tMove the antenna and the booster together.\n"
                        "3.\tSwitch the booster on again and wait for its light."))
        << screen();
    tap("Done");
    ASSERT_EQ(ui.title(), "Positioning");
    EXPECT_TRUE(positioning->childCoordinators().empty());

    tap("Next");
    tap("Next");
    ASSERT_EQ(ui.title(), "Antenna connection");
    auto antenna = find<KSHXAntennaConnectionViewCoordinator>();
    tap("About the ports");
    ASSERT_EQ(ui.title(), "The booster's ports") << screen();
    EXPECT_EQ(find<KSHXPortsInformationViewCoordinator>()->screen()->label("detailsLabel")->displayedText(),
              "1.\tANT: the antenna cable\n2.\tLAN: the Ethernet cable to your Harbex\n3.\tPWR: the power supply\n"
              "4.\tRESET: hold for 10 seconds to reset\n5.\tThe light: the booster's state");
    tap("Done");
    tap("About the cable lock");
    ASSERT_EQ(ui.title(), "The cable lock") << screen();
    auto mechanism = std::dynamic_pointer_cast<KSHXSecurityMechanismViewController>(
        find<KSHXSecurityMechanismViewCoordinator>()->screen());
    ASSERT_TRUE(mechanism);
    // The two segment titles, in the brand font's semi-light face at 18 pt, set for the normal state.
    const auto& segments = mechanism->segmentedControl();
    ASSERT_EQ(segments->numberOfSegments(), 2);
    EXPECT_EQ(segments->titleForSegment(0), std::optional<std::string>("Plugging"));
    EXPECT_EQ(segments->titleForSegment(1), std::optional<std::string>("Unplugging"));
    const auto segmentTitles = segments->titleTextAttributes(platform::kControlStateNormal);
    ASSERT_TRUE(segmentTitles);
    EXPECT_EQ(segmentTitles->font, (platform::Font{"Kestrune Sans SemiLight", 18, false}));
    EXPECT_EQ(segmentTitles->color, std::nullopt);
    EXPECT_EQ(mechanism->descriptionLabel()->text(), std::optional<std::string>("Push the plug straight in until the lock clicks."));
    EXPECT_EQ(mechanism->headerImageView()->image()->name(), "plugging");
    ASSERT_TRUE(ui.pickSegment("segmentedControl", 1));
    EXPECT_EQ(mechanism->descriptionLabel()->text(),
              std::optional<std::string>("Press the lock tab, then pull the plug straight out."));
    EXPECT_EQ(mechanism->headerImageView()->image()->name(), "unplugging");
    ASSERT_TRUE(ui.pickSegment("segmentedControl", 0));
    EXPECT_EQ(mechanism->headerImageView()->image()->name(), "plugging");
    tap("Done");
    ASSERT_EQ(ui.title(), "Antenna connection");
    EXPECT_TRUE(antenna->childCoordinators().empty());

    const auto& events = recorder->events;
    const Lines sideEvents(std::find(events.begin(), events.end(), "action SkyrelInstallation/WindowPreparation/SecurityInformation"),
                           events.end());
    const Lines expected = {
        "action SkyrelInstallation/WindowPreparation/SecurityInformation",
        "state SkyrelInstallation/WindowPreparation/SecurityInformation",
        "action SkyrelInstallation/WindowPreparation/SecurityInformation/Done",
        "state SkyrelInstallation/WindowPreparation", "action SkyrelInstallation/WindowPreparation/Next",
        "state SkyrelInstallation/Attention", "action SkyrelInstallation/Attention/Next",
        "state SkyrelInstallation/Positioning", "action SkyrelInstallation/Positioning/Repositioning",
        "state SkyrelInstallation/Positioning/Repositioning", "action SkyrelInstallation/Positioning/Repositioning/Done",
        "state SkyrelInstallation/Positioning", "action SkyrelInstallation/Positioning/Next",
        "state SkyrelInstallation/OutsidePositioning", "action SkyrelInstallation/OutsidePositioning/Next",
        "state SkyrelInstallation/AntennaConnection", "action SkyrelInstallation/AntennaConnection/Ports",
        "state SkyrelInstallation/AntennaConnection/Ports", "action SkyrelInstallation/AntennaConnection/Ports/Done",
        "state SkyrelInstallation/AntennaConnection", "action SkyrelInstallation/AntennaConnection/SecurityMechanism",
        "state SkyrelInstallation/AntennaConnection/SecurityMechanism",
        "action SkyrelInstallation/AntennaConnection/SecurityMechanism/Unplugging",
        "action SkyrelInstallation/AntennaConnection/SecurityMechanism/Plugging",
        "action SkyrelInstallation/AntennaConnection/SecurityMechanism/Done", "state SkyrelInstallation/AntennaConnection"};
    EXPECT_EQ(sideEvents, expected);
}

TEST_F(BoosterWizardTest, BackGoesToThePreviousStepAndNextMakesANewOne) {
    openWizard();
    EXPECT_FALSE(ui.find("Back"));  // the first screen has no Back
    tap("Next");
    auto first = find<KSHXReceptionCheckViewCoordinator>();
    ASSERT_TRUE(first);
    tap("Back");
    ASSERT_EQ(ui.title(), "Install your Skyrel");
    EXPECT_FALSE(find<KSHXReceptionCheckViewCoordinator>());
    tap("Next");
    auto second = find<KSHXReceptionCheckViewCoordinator>();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // Back reports no action.
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(),
                         "action SkyrelInstallation/ReceptionCheck/Back"),
              0);

    // Back from cable connection and direct connection, then Wi-Fi: a fresh pairing step.
    tap("Back");
    walkToConnectionType();
    tap("By cable");
    tap("Next");
    ASSERT_EQ(ui.title(), "Cable connection");
    tap("Back");
    tap("Back");
    ASSERT_EQ(ui.title(), "Connection type");
    tap("By Wi-Fi");
    ASSERT_EQ(ui.title(), "Wi-Fi pairing");
    EXPECT_FALSE(find<KSHXPairingInstructionsViewCoordinator>()->pairingDidTimeout());
    EXPECT_FALSE(find<KSHXCableConnectionViewCoordinator>());
}

TEST_F(BoosterWizardTest, TheLEDBehaviourOpensOverItsStepAndLeavesItAsItWas) {
    openWizard();
    for (int i = 0; i < 8; ++i) tap("Next");
    ASSERT_EQ(ui.title(), "Switch on");
    auto step = find<KSHXSwitchOnViewCoordinator>();
    tap("What the light means");
    ASSERT_EQ(ui.title(), "The Skyrel's lights") << screen();
    EXPECT_EQ(step->childCoordinators().size(), 1u);
    tap("Done");
    ASSERT_EQ(ui.title(), "Switch on");
    EXPECT_TRUE(step->childCoordinators().empty());
    tap("Next");
    ASSERT_EQ(ui.title(), "Connection type");
}

TEST_F(BoosterWizardTest, TheBackSwipeOnAStepActsAsBack) {
    openWizard();
    EXPECT_FALSE(ui.swipeBack(true));  // the first screen cannot be swiped away
    tap("Next");
    tap("Next");
    ASSERT_EQ(ui.title(), "Window preparation");
    ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
    env.fastForwardBy(1.0);
    ASSERT_EQ(ui.title(), "Reception check");
    EXPECT_FALSE(find<KSHXWindowPreparationViewCoordinator>());
    EXPECT_TRUE(find<KSHXReceptionCheckViewCoordinator>()->childCoordinators().empty());
    tap("Next");
    ASSERT_EQ(ui.title(), "Window preparation");
}

// The stop-installation question on every step: Continue leaves everything as it was; Stop closes the whole
// wizard with one dismissal, and the landing's child goes only once the wizard is hidden.
TEST_F(BoosterWizardTest, StopOnEveryStepClosesTheWholeWizard) {
    const Lines roads[] = {
        {},
        {"Next"},
        {"Next", "Next"},
        {"Next", "Next", "Next"},
        {"Next", "Next", "Next", "Next"},
        {"Next", "Next", "Next", "Next", "Next"},
        {"Next", "Next", "Next", "Next", "Next", "Next"},
        {"Next", "Next", "Next", "Next", "Next", "Next", "Next"},
        {"Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next"},
        {"Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next"},
        {"Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "By Wi-Fi"},
        {"Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "By cable"},
        {"Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "By cable", "Next"},
    };
    sim.changeBooster({{"present", false}});
    bool first = true;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.size());
        if (first) {
            openWizard();
            first = false;
        } else {
            ASSERT_TRUE(ui.tapButton("Install a Skyrel")) << screen();
            env.fastForwardBy(1.0);
        }
        for (const auto& button : road) tap(button);
        const std::string title = ui.title();
        tap("Cancel");
        EXPECT_TRUE(hasText("Do you want to stop the installation?")) << screen();
        tap("Continue installation");
        EXPECT_EQ(ui.title(), title);
        EXPECT_TRUE(wizardIsOpen());
        tap("Cancel");
        ASSERT_TRUE(ui.tapButton("Stop installation"));
        env.fastForwardBy(0.45);  // the question is hidden; the wizard's dismissal is under way
        EXPECT_TRUE(wizardIsOpen());
        env.fastForwardBy(1.0);
        EXPECT_FALSE(wizardIsOpen());
        EXPECT_FALSE(nav->presentedViewController());
        ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
        env.fastForwardBy(1.0);
    }
    const auto& events = recorder->events;
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         "action SkyrelInstallation/CancelInstallationConfirmation/Stop"),
              13);
    EXPECT_NE(std::find(events.begin(), events.end(), "action SkyrelInstallation/ConnectionType/Cancel"), events.end());
}

TEST_F(BoosterWizardTest, TheHostsCancelDuringDetectionStopsThePolling) {
    openWizard();
    walkToConnectionType();
    tap("By Wi-Fi");
    sim.clearRequestLog();
    tap("Next");
    env.fastForwardBy(12.0);
    EXPECT_EQ(presenceReads(), 3u);
    std::weak_ptr<KSHXPairingDetectionViewCoordinator> running = detection();
    ASSERT_TRUE(running.lock());
    client->cancelBoosterSetup();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(running.lock());
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(nav->topViewController(), home);
    sim.clearRequestLog();
    env.fastForwardBy(150.0);
    EXPECT_TRUE(callNames().empty());
}

}  // namespace
