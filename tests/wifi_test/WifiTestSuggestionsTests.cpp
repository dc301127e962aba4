// The suggestions of a weak row and their screens, the system settings and web pages they open, and the
// learn-more sheet, through the UI driver against the simulated gateway on the mock clock.
#include "wifi_test/WifiTestSupport.h"

#include "flows/wifi_test/KSWLANTestState.h"
#include "flows/wifi_test/KSWTAdditionalInfoViewController.h"
#include "flows/wifi_test/KSWTAdditionalInfoViewModel.h"
#include "flows/wifi_test/KSWTSuggestionsViewController.h"
#include "flows/wifi_test/KSWTSuggestionsViewModel.h"
#include "platform/ui/SafariViewController.h"

using namespace kestrune;
using wifitest::kLivingRoom;
using wifitest::kOffice;

namespace {

/// The typical home with the living-room extender's own Wi-Fi link weak.
void weakLivingRoom(nlohmann::json& document) {
    (*wifitest::findKey(document["topology"], kLivingRoom))["SignalStrength"] = -86;
}

/// The office extender moved below the living-room extender's 2.4 GHz access point, at a weak signal.
void officeBehindLivingRoom(nlohmann::json& document) {
    auto& topology = document["topology"];
    auto* port = wifitest::findKey(topology, "eth2");
    nlohmann::json office = (*port)["Children"][0];
    (*port)["Children"] = nlohmann::json::array();
    office["InterfaceName"] = "wl2";
    office["Layer2Interface"] = "wl2";
    office["SignalStrength"] = -83;
    (*wifitest::findKey(topology, "wl2"))["Children"].push_back(office);
}

struct WeakRowCase {
    const char* name;
    nlohmann::json phone;
    std::function<void(nlohmann::json&)> change;
    std::function<void()> network;  // the phone's network, when not the home Wi-Fi at 192.168.1.34
    int row;                        // the weak row in the chain
    const char* rowAction;          // reported when it is tapped
    const char* resultState;
    const char* title;
    const char* reason;
    std::vector<std::string> suggestions;
    const char* listState;
};

std::ostream& operator<<(std::ostream& out, const WeakRowCase& c) { return out << c.name; }

std::vector<WeakRowCase> weakRowCases() {
    using namespace wifitest;
    return {
        {"PhoneOnGateway", phoneOn("HGW", "wifi", -85), nullptr, nullptr, 1, "CurrentDevice", "WLANTest/ConnectionWeak",
         "My phone", "The Wi-Fi signal between My phone and your Harbex is weak.",
         {"Extend your Wi-Fi", "Move your Harbex", "Tips for your home network"}, "WLANTest/SuggestionsWLANConnection"},
        {"TabletBehindExtender",
         {{"wifiAddress", "192.168.1.34"}, {"name", "Ada's tablet"}, {"idiom", "tablet"},
          {"placement", {{"parent", kLivingRoom}, {"link", "wifi"}, {"signalStrength", -81}}}},
         nullptr, nullptr, 2, "CurrentDevice", "WLANTest/ConnectionWeak", "My phone",
         "The Wi-Fi signal between your device and Meshel living room is weak.",
         {"Extend your Wi-Fi", "Tips for your home network"}, "WLANTest/SuggestionsWLANConnection"},
        {"ExtenderOnGateway", phoneOn(kLivingRoom, "wifi", -50), weakLivingRoom, nullptr, 1, "Meshel",
         "WLANTest/ConnectionExcellent", "Meshel living room",
         "The Wi-Fi signal between Meshel living room and your Harbex is weak.",
         {"Extend your Wi-Fi", "Move your Harbex", "Move your Meshel", "Connect your Meshel by cable",
          "Tips for your home network"},
         "WLANTest/SuggestionsWLANConnection"},
        {"ExtenderBehindExtender", phoneOn(kOffice, "wifi", -50), officeBehindLivingRoom, nullptr, 2, "Meshel",
         "WLANTest/ConnectionExcellent", "Meshel office",
         "The Wi-Fi signal between Meshel office and Meshel living room is weak.",
         {"Extend your Wi-Fi", "Move your Meshel", "Connect your Meshel by cable", "Tips for your home network"},
         "WLANTest/SuggestionsWLANConnection"},
        {"PhoneNotFound", phoneOn("HGW", "wifi", -52), nullptr,
         [] { platform::SimulatedNetwork::onWiFi("192.168.1.99", {"127.0.0.1"}); }, 0, "CurrentDevice",
         "WLANTest/NoConnection", "My phone", "Your device was not found on the Wi-Fi of your Harbex.",
         {"Check your Harbex", "Extend your Wi-Fi", "Move your Harbex", "Tips for your home network"},
         "WLANTest/SuggestionsNoWLANConnection"},
    };
}

class WifiTestSuggestionsTest : public wifitest::WifiTestFixture {
public:
    /// Starts the home of `c`, runs the test and opens the weak row's suggestions.
    void openSuggestions(const WeakRowCase& c) {
        start(wifitest::home(wifitest::homeDocument(c.phone, c.change)));
        if (c.network) c.network();
        launchAndWait();
        recorder->events.clear();
        ASSERT_TRUE(ui.tapRow(1, c.row)) << ui.lastFailure() << "\n" << screenText();
        env.fastForwardBy(1.0);
        ASSERT_EQ(visibleScreenName(), "KSWTSuggestionsContainer") << screenText();
    }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        for (const auto& row : ui.rows()) out.push_back(row.texts.empty() ? "" : row.texts.front());
        return out;
    }
    /// Taps a suggestion and lets its screen come up.
    void openSuggestion(const std::string& title) {
        ASSERT_TRUE(ui.tapRowWithText(title)) << ui.lastFailure();
        env.fastForwardBy(1.0);
    }
    std::shared_ptr<KSWTSuggestionsViewController> listScreen() const {
        auto screen = ui.visibleScreen();
        if (!screen) return nullptr;
        for (const auto& child : screen->childViewControllers())
            if (auto list = std::dynamic_pointer_cast<KSWTSuggestionsViewController>(child)) return list;
        return nullptr;
    }
    std::shared_ptr<platform::SafariViewController> webPage() const {
        return std::dynamic_pointer_cast<platform::SafariViewController>(nav->presentedViewController());
    }
};

class WifiTestWeakRowTest : public WifiTestSuggestionsTest, public ::testing::WithParamInterface<WeakRowCase> {};

TEST_P(WifiTestWeakRowTest, ListsTheSuggestionsOfTheWeakRowInOrder) {
    const auto& c = GetParam();
    openSuggestions(c);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ui.title(), c.title);
    EXPECT_EQ(rowTexts(), c.suggestions);
    EXPECT_TRUE(showsText(c.reason)) << screenText();
    EXPECT_NE(screenText().find("What you can do"), std::string::npos);
    // The reason's header spans the table and holds the whole text at the width the text gets.
    auto list = listScreen();
    ASSERT_TRUE(list);
    const auto table = list->tableView();
    const auto header = table->tableHeaderView();
    const auto reason = list->weakSignalReasonDescriptionLabel();
    EXPECT_EQ(header->frame().width(), table->bounds().width());
    EXPECT_GE(reason->frame().height(), reason->fittingHeight(reason->frame().width()));
    EXPECT_LE(reason->frame().origin.y + reason->frame().height(), header->frame().height());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{std::string("action ") + c.resultState + "/" + c.rowAction,
                                                         std::string("state ") + c.listState}));
    // Back leaves the list for the main screen, which keeps its result.
    ASSERT_TRUE(ui.tapBarItem("Back"));
    env.fastForwardBy(1.0);
    EXPECT_EQ(visibleScreenName(), "KSWTMainContainer");
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(WeakRows, WifiTestWeakRowTest, ::testing::ValuesIn(weakRowCases()),
                         [](const ::testing::TestParamInfo<WeakRowCase>& info) { return std::string(info.param.name); });

// The list's rules at the extender-count boundary, which the typical home (two extenders) does not reach.
TEST(WifiTestSuggestionRulesTest, ExtenderCountDecidesWhetherAnotherExtenderIsSuggested) {
    auto phone = std::make_shared<KSWTDeviceInfo>("My phone", KSWTDeviceTypeUsersDevice);
    auto extender = std::make_shared<KSWTDeviceInfo>("Meshel office", KSWTDeviceTypeMeshel);
    auto gateway = std::make_shared<KSWTDeviceInfo>("Harbex", KSWTDeviceTypeHarbex);
    auto upstream = std::make_shared<KSWTDeviceInfo>("Meshel hall", KSWTDeviceTypeMeshel);
    struct Case {
        const char* name;
        std::shared_ptr<KSWTDeviceInfo> device, parent;
        std::int64_t extenders;
        std::vector<std::int64_t> ids;
    };
    const Case cases[] = {
        {"no parent, many extenders", extender, nullptr, 9, {0, 1, 2, 5}},
        {"phone on gateway, 3", phone, gateway, 3, {1, 2, 5}},
        {"phone on gateway, 4", phone, gateway, 4, {2, 5}},
        {"phone on extender, 4", phone, upstream, 4, {5}},
        {"extender on gateway, 4", extender, gateway, 4, {2, 3, 4, 5}},
        {"extender on extender, 4", extender, upstream, 4, {3, 4, 5}},
    };
    for (const auto& c : cases) {
        KSWTSuggestionsViewModel model(c.device, c.parent, c.extenders);
        std::vector<std::int64_t> ids;
        for (std::int64_t row = 0; row < model.numberOfSuggestions(); ++row)
            ids.push_back(model.suggestionAtIndexPath({0, row}));
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    EXPECT_EQ(KSWTSuggestionsViewModel::titleForSuggestion(6), std::nullopt);
}

// Each suggestion's screen from the not-found phone's list and from a weak extender's list: title, texts,
// analytics, and what its button opens; Back (or the page's Done) returns to the list.
TEST_F(WifiTestSuggestionsTest, EachSuggestionOpensItsScreenFromTheNotFoundPhone) {
    openSuggestions(weakRowCases()[4]);
    if (HasFatalFailure()) return;
    const auto list = visibleScreenName();

    // Check your Harbex: three points, the third for a phone; the button opens the system settings.
    openSuggestion("Check your Harbex");
    EXPECT_EQ(ui.title(), "Check your Harbex");
    EXPECT_TRUE(showsText("Make sure that:"));
    EXPECT_TRUE(showsText("•\tyour Harbex is switched on;\n•\tthe Wi-Fi of your Harbex is switched on;\n"
                          "•\tyour phone is connected to the Wi-Fi of your Harbex."))
        << screenText();
    ASSERT_TRUE(ui.tapButton("Open settings"));
    EXPECT_EQ(platform::Application::shared().openedURLs(), (std::vector<std::string>{"app-settings:"}));
    EXPECT_TRUE(recorder->saw("state WLANTest/SuggestionsNoWLANConnection/CheckHarbexStatus"));
    EXPECT_TRUE(recorder->saw("action WLANTest/SuggestionsNoWLANConnection/CheckHarbexStatus/OpenSystemSettings"));
    ASSERT_TRUE(ui.tapBarItem("Back"));
    env.fastForwardBy(1.0);
    EXPECT_EQ(visibleScreenName(), list);

    // Extend your Wi-Fi: the phone's own text; the button opens the discovery page over the screen.
    openSuggestion("Extend your Wi-Fi");
    EXPECT_TRUE(showsText("Your device is far from your Harbex. A Meshel between them extends your Wi-Fi."));
    ASSERT_TRUE(ui.tapButton("Discover Meshel"));
    env.fastForwardBy(1.0);
    ASSERT_TRUE(webPage());
    EXPECT_EQ(webPage()->url(), "https://help.kestrune.example/discover-meshel");
    EXPECT_TRUE(recorder->saw("action WLANTest/SuggestionsNoWLANConnection/ImproveWLANRange/DiscoverMeshel"));
    webPage()->userDone();
    env.fastForwardBy(1.0);
    EXPECT_FALSE(webPage());
    EXPECT_EQ(ui.title(), "Extend your Wi-Fi");
    ASSERT_TRUE(ui.swipeBack(true));
    env.fastForwardBy(1.0);
    EXPECT_EQ(visibleScreenName(), list);

    // Move your Harbex: four points and the footer for the phone itself.
    openSuggestion("Move your Harbex");
    EXPECT_EQ(ui.title(), "Move your Harbex");
    EXPECT_TRUE(showsText("Then test your Wi-Fi again."));
    EXPECT_TRUE(recorder->saw("state WLANTest/SuggestionsNoWLANConnection/RepositionHarbex"));
    EXPECT_TRUE(ui.buttons().empty()) << "no bottom button";
    ASSERT_TRUE(ui.tapBarItem("Back"));
    env.fastForwardBy(1.0);

    // Tips: the home-networking page in the in-app browser over the list.
    openSuggestion("Tips for your home network");
    ASSERT_TRUE(webPage());
    EXPECT_EQ(webPage()->url(), "https://help.kestrune.example/home-networking");
    EXPECT_TRUE(recorder->saw("action WLANTest/SuggestionsNoWLANConnection/TipsForHomeNetworking"));
    webPage()->userDone();
    env.fastForwardBy(1.0);
    EXPECT_EQ(visibleScreenName(), list);
    // Every sub-flow has left the children; the list stays until its own back.
    ASSERT_EQ(root()->childCoordinators().size(), 1u);
    auto suggestions = std::dynamic_pointer_cast<KSBaseCoordinator>(root()->childCoordinators().front());
    EXPECT_TRUE(suggestions->childCoordinators().empty());
}

// A tablet that was not found is asked about its own connection: the third point names the tablet.
TEST_F(WifiTestSuggestionsTest, CheckHarbexNamesTheTabletThatWasNotFound) {
    auto notFound = weakRowCases()[4];
    notFound.phone = wifitest::phoneOn("HGW", "wifi", -52, "tablet");
    openSuggestions(notFound);
    if (HasFatalFailure()) return;
    ASSERT_EQ(platform::Device::current().userInterfaceIdiom(), platform::UserInterfaceIdiom::Pad);
    openSuggestion("Check your Harbex");
    EXPECT_EQ(ui.title(), "Check your Harbex");
    EXPECT_TRUE(showsText("•\tyour Harbex is switched on;\n•\tthe Wi-Fi of your Harbex is switched on;\n"
                          "•\tyour tablet is connected to the Wi-Fi of your Harbex."))
        << screenText();
    EXPECT_EQ(screenText().find("your phone is connected"), std::string::npos) << screenText();
}

TEST_F(WifiTestSuggestionsTest, ExtenderSuggestionsNameBothExtenders) {
    openSuggestions(weakRowCases()[3]);
    if (HasFatalFailure()) return;
    openSuggestion("Move your Meshel");
    EXPECT_EQ(ui.title(), "Move your Meshel");
    EXPECT_TRUE(showsText("A good place for Meshel office is:"));
    EXPECT_TRUE(showsText("Place Meshel office closer to Meshel living room."));
    EXPECT_TRUE(recorder->saw("state WLANTest/SuggestionsWLANConnection/RepositionMeshel"));
    ASSERT_TRUE(ui.tapBarItem("Back"));
    env.fastForwardBy(1.0);

    openSuggestion("Connect your Meshel by cable");
    EXPECT_TRUE(showsText("Connect Meshel office to Meshel living room with an Ethernet cable for the best connection."));
    EXPECT_TRUE(recorder->saw("state WLANTest/SuggestionsWLANConnection/ConnectMeshelViaCable"));
    ASSERT_TRUE(ui.swipeBack(true));
    env.fastForwardBy(1.0);

    openSuggestion("Extend your Wi-Fi");
    EXPECT_TRUE(showsText("Meshel office is far from Meshel living room. Another Meshel between them extends your Wi-Fi."));
    EXPECT_TRUE(recorder->saw("state WLANTest/SuggestionsWLANConnection/ImproveWLANRange"));
    EXPECT_EQ(platform::Application::shared().openedURLs().size(), 0u);
}

// The learn-more sheet over the main screen: quality, band, channel and strength of the phone's link.
TEST_F(WifiTestSuggestionsTest, LearnMoreShowsTheLinksValues) {
    auto phone = wifitest::phoneOn("HGW", "wifi", -70);
    phone["placement"]["band"] = "5GHz";
    start(wifitest::home(wifitest::homeDocument(phone)));
    launchAndWait();
    ASSERT_EQ(state(), KSWLANTestStateConnectionGood);
    recorder->events.clear();
    ASSERT_TRUE(tapLearnMore());
    env.fastForwardBy(1.0);
    ASSERT_TRUE(nav->presentedViewController());
    for (const char* text : {"Your Wi-Fi connection", "Quality", "Good", "Band", "5 GHz", "Channel", "36",
                             "Signal strength", "-70 dBm"})
        EXPECT_TRUE(showsText(text)) << text << "\n" << screenText();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"state WLANTest/ConnectionGood/LearnMore"}));
    EXPECT_TRUE(root()->swipeableContainer->isAppeared()) << "the main screen stays below the sheet";
    ASSERT_TRUE(ui.tapButton("Close"));
    env.fastForwardBy(1.0);
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_TRUE(recorder->saw("action WLANTest/ConnectionGood/LearnMore/Close"));
    EXPECT_TRUE(root()->childCoordinators().empty());
}

TEST(WifiTestAdditionalInfoTest, ValuesOfUnusualNodes) {
    struct Case {
        const char* name;
        nlohmann::json node;
        const char* quality;
        const char* band;
        const char* channel;
        const char* strength;
    };
    const Case cases[] = {
        {"Wi-Fi without a signal value", {{"Key", "A"}, {"InterfaceName", "wl9"}}, "Excellent", "-", "-", "-"},
        {"Ethernet", {{"Key", "B"}, {"InterfaceName", "eth1"}, {"SignalStrength", -40}}, "Excellent", "-", "-", "-"},
        {"weak Wi-Fi", {{"Key", "C"}, {"InterfaceName", "wl9"}, {"SignalStrength", -88}}, "Weak", "-", "-", "-88 dBm"},
    };
    for (const auto& c : cases) {
        KSWTAdditionalInfoViewModel info(KSTopologyNode::withDictionary(c.node));
        EXPECT_EQ(info.wlanQualityValue(), c.quality) << c.name;
        EXPECT_EQ(info.frequencyValue(), c.band) << c.name;
        EXPECT_EQ(info.channelValue(), c.channel) << c.name;
        EXPECT_EQ(info.signalStrengthValue(), c.strength) << c.name;
    }
    EXPECT_EQ(KSWTAdditionalInfoViewModel::frequencyStringFrom(1), "2.4 GHz");
    EXPECT_EQ(KSWTAdditionalInfoViewModel::channelStringForValue(11), "11");
}

}  // namespace
