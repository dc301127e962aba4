// The Wi-Fi test's outcomes through the UI driver against the simulated gateway on the mock clock: where the
// phone is and how it is linked, and what the control row, the chain and analytics show 3 s after the answer.
#include "wifi_test/WifiTestSupport.h"

#include "flows/wifi_test/KSWLANTestState.h"

using namespace kestrune;
using wifitest::kLivingRoom;

namespace {

struct OutcomeCase {
    const char* name;
    nlohmann::json phone;
    std::function<void(wifitest::WifiTestFixture&)> before;  // network or gateway changes after the login
    std::uint64_t state;
    const char* description;
    const char* analytics;
    std::vector<std::string> chain;
    bool learnMore;
    std::size_t topologyCalls;
};

std::ostream& operator<<(std::ostream& out, const OutcomeCase& c) { return out << c.name; }

const std::vector<std::string> kOnGateway{"Harbex", "My phone"};
const std::vector<std::string> kBehindExtender{"Harbex", "Meshel living room", "My phone"};

std::vector<OutcomeCase> outcomeCases() {
    using namespace wifitest;
    return {
        {"StrongOnGateway", phoneOn("HGW", "wifi", -52), nullptr, KSWLANTestStateConnectionExcellent,
         "Your connection is excellent.", "WLANTest/ConnectionExcellent", kOnGateway, true, 1},
        {"MediumOnGateway", phoneOn("HGW", "wifi", -70), nullptr, KSWLANTestStateConnectionGood,
         "Your Wi-Fi connection is good.", "WLANTest/ConnectionGood", kOnGateway, true, 1},
        {"WeakOnGateway", phoneOn("HGW", "wifi", -85), nullptr, KSWLANTestStateConnectionWeak,
         "Your Wi-Fi connection is weak.", "WLANTest/ConnectionWeak", kOnGateway, true, 1},
        {"StrongBehindExtender", phoneOn(kLivingRoom, "wifi", -45), nullptr, KSWLANTestStateConnectionExcellent,
         "Your connection is excellent.", "WLANTest/ConnectionExcellent", kBehindExtender, true, 1},
        {"MediumBehindExtender", phoneOn(kLivingRoom, "wifi", -61), nullptr, KSWLANTestStateConnectionGood,
         "Your Wi-Fi connection is good.", "WLANTest/ConnectionGood", kBehindExtender, true, 1},
        {"WeakBehindExtender", phoneOn(kLivingRoom, "wifi", -80), nullptr, KSWLANTestStateConnectionWeak,
         "Your Wi-Fi connection is weak.", "WLANTest/ConnectionWeak", kBehindExtender, true, 1},
        {"OnEthernet", phoneOn("HGW", "ethernet"), nullptr, KSWLANTestStateWired, "Your connection is excellent.",
         "WLANTest/ConnectionExcellent", kOnGateway, false, 1},
        {"OnEthernetBehindExtender", phoneOn(wifitest::kOffice, "ethernet"), nullptr, KSWLANTestStateWired,
         "Your connection is excellent.", "WLANTest/ConnectionExcellent", {"Harbex", "Meshel office", "My phone"},
         false, 1},
        {"PhoneNotOnWiFi", phoneOn("HGW", "wifi", -52),
         [](wifitest::WifiTestFixture&) { platform::SimulatedNetwork::cellularOnly({"127.0.0.1"}); },
         KSWLANTestStateNoConnection, "Your phone is not connected to the Wi-Fi of your Harbex.",
         "WLANTest/NoConnection", {"My phone"}, false, 0},
        {"PhoneNodeMissing", {{"wifiAddress", "192.168.1.34"}, {"name", "My phone"}},
         [](wifitest::WifiTestFixture&) { platform::SimulatedNetwork::onWiFi("192.168.1.99", {"127.0.0.1"}); },
         KSWLANTestStateNoConnection, "Your phone is not connected to the Wi-Fi of your Harbex.",
         "WLANTest/NoConnection", {"My phone"}, false, 1},
        {"RequestFailed", phoneOn("HGW", "wifi", -52),
         [](wifitest::WifiTestFixture& f) {
             f.sim.injectFault(gatewaysim::Fault::httpStatus(500).on("Devices.Device.HGW:topology"));
         },
         KSWLANTestStateNoConnection, "Your phone is not connected to the Wi-Fi of your Harbex.",
         "WLANTest/NoConnection", {"My phone"}, false, 1},
        {"AnswerNotJson", phoneOn("HGW", "wifi", -52),
         [](wifitest::WifiTestFixture& f) {
             f.sim.injectFault(gatewaysim::Fault::notJson().on("Devices.Device.HGW:topology"));
         },
         KSWLANTestStateNoConnection, "Your phone is not connected to the Wi-Fi of your Harbex.",
         "WLANTest/NoConnection", {"My phone"}, false, 1},
    };
}

class WifiTestOutcomeTest : public wifitest::WifiTestFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(WifiTestOutcomeTest, RatesThePhonesLinkThreeSecondsAfterTheAnswer) {
    const auto& c = GetParam();
    start(wifitest::home(wifitest::homeDocument(c.phone)));
    if (c.before) c.before(*this);
    launch();

    // Testing: the spinner, no chain, the button not pressable; the outcome waits its 3 s.
    env.fastForwardBy(2.5);
    EXPECT_EQ(state(), KSWLANTestStateTesting);
    EXPECT_TRUE(chainNames().empty());
    auto cell = controlCell();
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->performTestButton()->isEnabled());
    EXPECT_EQ(cell->performTestButton()->currentTitle(), "Testing...");
    // The spinner is the bundle's animated "loader", shown in place of the waves.
    EXPECT_FALSE(cell->activityImageView()->isHidden());
    auto spinner = cell->activityImageView()->image();
    ASSERT_TRUE(spinner) << "the row shows no activity";
    EXPECT_EQ(spinner->kind(), platform::ImageKind::Animated);
    EXPECT_GT(spinner->frames().size(), 1u);
    EXPECT_EQ(spinner->describe().rfind("loader (animated", 0), 0u) << spinner->describe();
    EXPECT_NE(screenText().find("loader (animated"), std::string::npos) << screenText();
    EXPECT_TRUE(cell->wavesImageView()->isHidden());

    env.fastForwardBy(0.1);
    EXPECT_EQ(state(), c.state) << stringFromKSWLANTestState(state()).value_or("?");
    EXPECT_EQ(chainNames(), c.chain);
    cell = controlCell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->resultDetailsLabel()->text(), c.description);
    EXPECT_TRUE(cell->performTestButton()->isEnabled());
    EXPECT_EQ(cell->performTestButton()->currentTitle(), "Repeat");
    EXPECT_EQ(!cell->learnMoreButton()->isHidden(), c.learnMore);
    EXPECT_TRUE(cell->activityImageView()->isHidden());
    EXPECT_FALSE(cell->activityImageView()->image()) << "the spinner goes with the test";
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"state WLANTest/Testing", std::string("state ") + c.analytics}));
    EXPECT_EQ(topologyCalls(), c.topologyCalls);
    // The main screen shows the same through the driver.
    EXPECT_EQ(ui.title(), "Wi-Fi test");
    EXPECT_NE(screenText().find(c.description), std::string::npos) << screenText();
    EXPECT_EQ(screenText().find("loader"), std::string::npos) << screenText();
}

INSTANTIATE_TEST_SUITE_P(Homes, WifiTestOutcomeTest, ::testing::ValuesIn(outcomeCases()),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

}  // namespace
