#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExtenderTestSupport.h"
#include "flows/extender_setup/KSMZSetupLandingErrorViewController.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "flows/extender_setup/wizard/KSChooseConnectionTypeViewController.h"
#include "flows/extender_setup/wizard/KSConnectionQualityTipsCoordinator.h"
#include "flows/extender_setup/wizard/KSConnectionQualityTipsViewController.h"
#include "flows/extender_setup/wizard/KSConnectionTestIntroViewController.h"
#include "flows/extender_setup/wizard/KSConnectionTypeInfoViewController.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteCoordinator.h"
#include "flows/extender_setup/wizard/KSMZPairingViewController.h"
#include "flows/extender_setup/wizard/KSMZRequiredItemsTipsViewController.h"
#include "flows/extender_setup/wizard/KSMZSelectImprovementTypeViewController.h"
#include "flows/extender_setup/wizard/KSMZTipsViewControllers.h"
#include "flows/extender_setup/wizard/KSUsageInformationViewController.h"
#include "flows/extender_setup/wizard/KSVidoraConnectionTipsCoordinator.h"
#include "ui/KSViewPresenterFactory.h"

using namespace kestrune;

namespace {

// --- the factory: every identifier makes its own screen, a new one on each call ---

struct FactoryCase {
    const char* name;
    std::function<std::shared_ptr<platform::ViewController>()> make;
};
void PrintTo(const FactoryCase& c, std::ostream* os) { *os << c.name; }

class FactoryTest : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(FactoryTest, MakesANewUnloadedScreenOnEachCall) {
    auto first = GetParam().make();
    auto second = GetParam().make();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isViewLoaded());
}

#define KS_FACTORY_CASE(method) \
    FactoryCase { #method, [] { return std::shared_ptr<platform::ViewController>(KSMZViewControllersFactory::method()); } }

INSTANTIATE_TEST_SUITE_P(
    Screens, FactoryTest,
    ::testing::Values(KS_FACTORY_CASE(landingScreenContainerViewController),
                      KS_FACTORY_CASE(landingScreenErrorViewController), KS_FACTORY_CASE(meshelSetupViewController),
                      KS_FACTORY_CASE(topologyNodesViewController), KS_FACTORY_CASE(requiredItemsTipsViewController),
                      KS_FACTORY_CASE(improvementTypeViewController), KS_FACTORY_CASE(usageInformationViewController),
                      KS_FACTORY_CASE(chooseConnectionTypeViewController),
                      KS_FACTORY_CASE(connectionTypeInfoViewController), KS_FACTORY_CASE(placementTipsViewController),
                      KS_FACTORY_CASE(connectionTipsViewController), KS_FACTORY_CASE(pluginTipsViewController),
                      KS_FACTORY_CASE(pairingViewController), KS_FACTORY_CASE(installationCompleteViewController),
                      KS_FACTORY_CASE(vidoraConnectionTipsViewController),
                      KS_FACTORY_CASE(connectionQuialityTipsViewController),
                      KS_FACTORY_CASE(connectionTestIntroViewController)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FactoryStoryboardTest, TheConnectionTestIntroComesFromItsOwnStoryboard) {
    auto connection = KSMZViewControllersFactory::connectionStoryboard();
    ASSERT_TRUE(connection);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSConnectionTestIntroViewController>(
        connection->instantiateViewController("connectionTestIntro")));
    EXPECT_TRUE(std::dynamic_pointer_cast<KSConnectionQualityTipsViewController>(
        KSMZViewControllersFactory::storyboard()->instantiateViewController("connectionQualityTips")));
}

// --- the texts that follow the session ---

struct PlacementCase {
    const char* name;
    std::uint64_t usageMode;
    std::uint64_t connectionType;
    const char* key;  // "" for an empty text
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTextTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTextTest, FollowsUsageModeAndConnectionType) {
    const auto& c = GetParam();
    auto session = std::make_shared<KSSession>();
    session->setUsageMode(c.usageMode);
    session->setConnectionType(c.connectionType);
    KSMZPlacementTipsViewModel model(session);
    EXPECT_EQ(model.placementTips(), std::string(c.key).empty() ? "" : KSMZWizardStepViewController::text(c.key));
    // Read at each call: a later choice changes the text.
    session->setUsageMode(0);
    EXPECT_EQ(model.placementTips(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Session, PlacementTextTest,
    ::testing::Values(PlacementCase{"NothingChosen", 0, 0, ""}, PlacementCase{"NoUseCase", 0, 2, ""},
                      PlacementCase{"ExtendNoConnection", 1, 0, ""},
                      PlacementCase{"ExtendByCable", 1, 1, "wlanPlacementTipsDetailsExtendWLANViaEthernet"},
                      PlacementCase{"ExtendByWiFi", 1, 2, "wlanPlacementTipsDetailsExtendWLANViaWLAN"},
                      PlacementCase{"SetTopBoxNoConnection", 2, 0, ""},
                      PlacementCase{"SetTopBoxByCable", 2, 1, "wlanPlacementTipsDetailsImproveVidoraConnectionViaEthernet"},
                      PlacementCase{"SetTopBoxByWiFi", 2, 2, "wlanPlacementTipsDetailsImproveVidoraConnectionViaWLAN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PluginTipsTextTest, WirelessAndCableTextsAndImages) {
    KSMZPluginTipsViewModel wireless(KSMZConnectionTypeWLAN);
    EXPECT_EQ(wireless.details(), KSMZWizardStepViewController::text("wlanPluginTipsDetailsWLAN"));
    EXPECT_EQ(wireless.primaryButtonTitle(), "The light blinks white");
    EXPECT_EQ(wireless.secondaryButtonTitle(), "The light does not blink white");
    ASSERT_TRUE(wireless.headerImage());
    EXPECT_EQ(wireless.headerImage()->name(), "08_Einschalten_Wireless");
    for (std::uint64_t other : {0u, 1u, 7u}) {
        KSMZPluginTipsViewModel cable(other);
        EXPECT_EQ(cable.details(), KSMZWizardStepViewController::text("wlanPluginTipsDetailsEthernet"));
        EXPECT_EQ(cable.primaryButtonTitle(), "The light is white");
        ASSERT_TRUE(cable.headerImage());
        EXPECT_EQ(cable.headerImage()->name(), "08_Einschalten_Ethernet");
    }
}

// --- steps that offer no way back (after interactive pairing) ---

class NoWayBackTest : public extender::ExtenderFixture {
public:
    std::shared_ptr<KSViewPresenterProtocol> presenter() {
        return KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    }
    void expectNoWayBack() {
        EXPECT_FALSE(ui.find("Back")) << screen();
        EXPECT_FALSE(ui.find("Cancel"));
        EXPECT_FALSE(ui.swipeBack(true));
        auto top = nav->topViewController();
        EXPECT_TRUE(top->navigationItem()->hidesBackButton());
        EXPECT_TRUE(top->navigationItem()->leftBarButtonItems().empty());
        EXPECT_TRUE(top->navigationItem()->rightBarButtonItems().empty());
    }
};

TEST_F(NoWayBackTest, SetTopBoxTipsThenInstallationCompleteOnlyGoOn) {
    std::vector<std::uint64_t> results;
    auto tips = std::make_shared<KSVidoraConnectionTipsCoordinator>(presenter(), client->services(), true);
    tips->finishFlow = [&](std::uint64_t r) { results.push_back(r); };
    tips->start();
    env.fastForwardBy(platform::kNavigationTransitionDuration);
    EXPECT_EQ(ui.title(), "Vidora");
    expectNoWayBack();
    // Next leads on to installation complete, which allows Back (it came from the tips).
    ASSERT_TRUE(ui.tapButton("Next"));
    env.fastForwardBy(platform::kNavigationTransitionDuration);
    EXPECT_EQ(ui.title(), "Installed");
    EXPECT_TRUE(ui.find("Back"));
    ASSERT_TRUE(ui.swipeBack(true));
    env.fastForwardBy(platform::kNavigationTransitionDuration);
    EXPECT_EQ(ui.title(), "Vidora");
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(tips->childCoordinators().empty());

    auto complete = std::make_shared<KSInstallationCompleteCoordinator>(presenter(), client->services(), true);
    complete->finishFlow = [&](std::uint64_t r) { results.push_back(r); };
    complete->start();
    env.fastForwardBy(platform::kNavigationTransitionDuration);
    EXPECT_EQ(ui.title(), "Installed");
    expectNoWayBack();
    ASSERT_TRUE(ui.tapButton("Done"));
    EXPECT_EQ(results, std::vector<std::uint64_t>({1}));
}

TEST_F(NoWayBackTest, ConnectionQualityTipsEndByBackOrSwipeWithoutAValue) {
    for (bool swipe : {false, true}) {
        int finished = 0;
        auto tips = std::make_shared<KSConnectionQualityTipsCoordinator>(presenter());
        tips->finishFlow = [&] { ++finished; };
        tips->start();
        env.fastForwardBy(platform::kNavigationTransitionDuration);
        EXPECT_EQ(ui.title(), "Connection quality");
        EXPECT_FALSE(ui.find("Cancel"));
        if (swipe) {
            ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
        } else {
            ASSERT_TRUE(ui.tapBarItem("Back"));
        }
        env.fastForwardBy(platform::kNavigationTransitionDuration);
        EXPECT_EQ(finished, 1) << (swipe ? "swipe" : "back");
        EXPECT_EQ(nav->topViewController(), home);
        EXPECT_EQ(recorder->events.back(), "state MeshelDeviceList/DeviceInformation/ConnectionQuality");
    }
}

}  // namespace
