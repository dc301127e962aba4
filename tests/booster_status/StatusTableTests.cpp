// The booster status table for each pair of link readings: which rows it shows, what each row reads (texts and
// images as the UI driver sees them), which rows are weak (orange value, warning mark) and which a tap selects.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flows/booster/KSHXViewControllersFactory.h"
#include "flows/booster/status/KSHXStatusTableViewCells.h"
#include "flows/booster/status/KSHXStatusTableViewController.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/Window.h"

using namespace kestrune;

namespace {

using Lines = std::vector<std::string>;

struct Mobile {
    std::uint64_t status, type, bars;
};
struct Home {
    KSHXHomeLinkType linkType;
    KSHXHomeLinkQuality quality;
};

enum class Row { Antenna, Booster, Harbex, BoosterOffline, HarbexOffline };
enum class Look { Good, Weak, None };

struct TableCase {
    const char* name;
    std::optional<Mobile> mobile;
    std::optional<Home> home;
    Lines rows;                   // every row as the UI driver reads it
    std::vector<Row> selectable;  // the rows a tap selects (their callback runs)
    Look booster;                 // the booster row's value colour and warning
    Look harbex;                  // the gateway row's
};

std::ostream& operator<<(std::ostream& out, const TableCase& c) { return out << c.name; }

const char* const kAntennaUp = "image:antenna | Veltrona antenna | image:mobileConnectionLine";
const char* const kAntennaDown = "image:antenna | Veltrona antenna";
const char* const kBoosterOffline = "image:skyrel | Skyrel | Offline";
const char* const kHarbexOffline = "image:harbexOrion | Harbex";

class StatusTableTest : public ::testing::TestWithParam<TableCase> {
public:
    platform::TaskEnvironment env;
    platform::UIDriver ui;
    std::shared_ptr<KSHXStatusTableViewModel> model;
    std::shared_ptr<KSHXStatusTableViewController> screen;
    std::vector<Row> opened;

    StatusTableTest() { platform::Window::key().resetForTesting(); }
    ~StatusTableTest() override {
        platform::Window::key().setRootViewController(nullptr);
        env.runUntilIdle();
        platform::Window::key().resetForTesting();
    }

    void show(const TableCase& c) {
        auto mobile = c.mobile ? std::make_shared<KSHXMobileConnectionData>(c.mobile->status, c.mobile->type, c.mobile->bars)
                               : nullptr;
        auto home = c.home ? std::make_shared<KSHXHomeConnectionData>(0, "192.168.1.45", c.home->linkType, c.home->quality)
                           : nullptr;
        model = std::make_shared<KSHXStatusTableViewModel>(mobile, home, nullptr);
        model->onShowWeakSkyrelSignalInfo = [this] { opened.push_back(Row::Booster); };
        model->onShowWeakHarbexLinkQualityInfo = [this] { opened.push_back(Row::Harbex); };
        model->onShowHarbexIsOfflineInfo = [this] { opened.push_back(Row::BoosterOffline); };
        screen = KSHXViewControllersFactory::boosterStatusViewController();
        ASSERT_TRUE(screen);
        screen->viewModel = model;
        platform::Window::key().setRootViewController(platform::NavigationController::make(screen));
        env.runUntilIdle();
    }
    template <typename Cell>
    std::shared_ptr<Cell> cell(std::int64_t row) {
        return std::dynamic_pointer_cast<Cell>(screen->tableView()->cellForRow({0, row}));
    }
};

platform::Color colour(Look look) {
    return KSHXHarbexDetailsTableViewCell::colorOfTitleForConnectionQuality(look == Look::Good);
}

TEST_P(StatusTableTest, RowsReadTheLinksAndOnlyWeakRowsOpenTheirTips) {
    const auto& c = GetParam();
    show(c);
    Lines rows;
    for (const auto& row : ui.rows()) rows.push_back(row.text);
    EXPECT_EQ(rows, c.rows);

    // The value colours and warning marks of the two details rows.
    if (c.booster != Look::None) {
        auto booster = cell<KSHXBoosterDetailsTableViewCell>(1);
        ASSERT_TRUE(booster);
        EXPECT_EQ(booster->statusValueLabel()->textColor(), colour(c.booster));
        EXPECT_EQ(booster->hiddenWarningViewConstraint()->isActive(), c.booster == Look::Good);
        EXPECT_EQ(booster->selectionStyle() == platform::TableViewCellSelectionStyle::None, c.booster == Look::Good);
        EXPECT_DOUBLE_EQ(screen->tableView()->heightForRow({0, 1}), KSHXStatusTableViewController::kDetailsRowHeight);
    }
    if (c.harbex != Look::None) {
        auto harbex = cell<KSHXHarbexDetailsTableViewCell>(2);
        ASSERT_TRUE(harbex);
        EXPECT_EQ(harbex->linkQualityValueLabel()->textColor(), colour(c.harbex));
        EXPECT_EQ(harbex->hiddenWarningViewConstraint()->isActive(), c.harbex == Look::Good);
        EXPECT_EQ(harbex->selectionStyle() == platform::TableViewCellSelectionStyle::None, c.harbex == Look::Good);
    }

    // Every row tapped in turn: only the selectable ones go through, each opening its own tips.
    std::vector<Row> tapped;
    for (std::int64_t row = 0; row < 3; ++row) {
        const bool selectable = model->cellIsSelectableForIndexPath({0, row});
        EXPECT_EQ(ui.tapRow(0, row), selectable) << "row " << row;
        EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow().has_value());  // deselected at once
    }
    EXPECT_EQ(opened, c.selectable);
}

INSTANTIATE_TEST_SUITE_P(
    Links, StatusTableTest,
    ::testing::Values(
        TableCase{"GoodSignalOverWiFi", Mobile{1, 1, 4}, Home{KSHXHomeLinkTypeWLAN, 1},
                  {kAntennaUp,
                   "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
                   "image:mobileSignalStrength4 | image:wlanConnectionBottomLine",
                   "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | "
                   "Good | image:wlanStrengthLevel2"},
                  {}, Look::Good, Look::Good},
        TableCase{"ThreeBarsAreGood", Mobile{1, 1, 3}, Home{KSHXHomeLinkTypeWLAN, 0},
                  {kAntennaUp,
                   "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
                   "image:mobileSignalStrength3 | image:wlanConnectionBottomLine",
                   "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | "
                   "Good | image:wlanStrengthLevel3"},
                  {}, Look::Good, Look::Good},
        TableCase{"TwoBarsAreWeak", Mobile{1, 1, 2}, Home{KSHXHomeLinkTypeWLAN, 1},
                  {kAntennaUp,
                   "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
                   "image:mobileSignalStrength2 | image:exclamationOrange | image:wlanConnectionBottomLine",
                   "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | "
                   "Good | image:wlanStrengthLevel2"},
                  {Row::Booster}, Look::Weak, Look::Good},
        TableCase{"MobileLinkDownHidesBothAntennaLines", Mobile{0, 0, 0}, Home{KSHXHomeLinkTypeWLAN, 1},
                  {kAntennaDown,
                   "image:skyrel | Skyrel | Mobile network: | Not connected | image:mobileSignalStrength0 | "
                   "image:exclamationOrange | image:wlanConnectionBottomLine",
                   "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | "
                   "Good | image:wlanStrengthLevel2"},
                  {Row::Booster}, Look::Weak, Look::Good},
        TableCase{"WeakWiFiLink", Mobile{1, 1, 5}, Home{KSHXHomeLinkTypeWLAN, 2},
                  {kAntennaUp,
                   "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
                   "image:mobileSignalStrength5 | image:wlanConnectionBottomLine",
                   "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | "
                   "Weak | image:wlanStrengthLevel1 | image:exclamationOrange"},
                  {Row::Harbex}, Look::Good, Look::Weak},
        TableCase{"WorstWiFiLinkAndWeakSignal", Mobile{1, 1, 1}, Home{KSHXHomeLinkTypeWLAN, 3},
                  {kAntennaUp,
                   "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
                   "image:mobileSignalStrength1 | image:exclamationOrange | image:wlanConnectionBottomLine",
                   "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | "
                   "Weak | image:wlanStrengthLevel0 | image:exclamationOrange"},
                  {Row::Booster, Row::Harbex}, Look::Weak, Look::Weak},
        TableCase{"CableIsAlwaysGoodAndHasNoBars", Mobile{1, 1, 4}, Home{KSHXHomeLinkTypeEthernet, 0},
                  {kAntennaUp,
                   "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
                   "image:mobileSignalStrength4 | image:ethernetConnectionLine",
                   "image:ethernetConnectionLine | image:harbexOrion | Harbex | Connection: | Cable | Status: | "
                   "Connected"},
                  {}, Look::Good, Look::Good},
        TableCase{"BoosterWithoutANodeInTheTopology", Mobile{1, 1, 4}, Home{KSHXHomeLinkTypeUnknown, 0},
                  {kAntennaUp,
                   "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
                   "image:mobileSignalStrength4 | image:wlanConnectionBottomLine",
                   "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | -"},
                  {}, Look::Good, Look::Good},
        TableCase{"OfflineBoosterOnlyTheOfflineRowOpensTips", std::nullopt, std::nullopt,
                  {kAntennaDown, kBoosterOffline, kHarbexOffline}, {Row::BoosterOffline}, Look::None, Look::None},
        TableCase{"OneLinkMissingCountsAsOffline", Mobile{1, 1, 4}, std::nullopt,
                  {kAntennaDown, kBoosterOffline, kHarbexOffline}, {Row::BoosterOffline}, Look::None, Look::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The row ids and their reuse identifiers; a row the table does not hold has none.
TEST(StatusTableModelTest, RowIdsAndReuseIdentifiers) {
    const std::map<std::int64_t, std::string> expected = {{KSHXStatusCellIdAntenna, "antenna"},
                                                          {KSHXStatusCellIdBooster, "booster"},
                                                          {KSHXStatusCellIdHarbex, "harbex"},
                                                          {KSHXStatusCellIdBoosterOffline, "boosterOffline"},
                                                          {KSHXStatusCellIdHarbexOffline, "harbexOffline"}};
    for (const auto& [id, identifier] : expected)
        EXPECT_EQ(KSHXStatusTableViewModel::reuseIdentifierForCellId(id), std::optional<std::string>(identifier));
    EXPECT_EQ(KSHXStatusTableViewModel::reuseIdentifierForCellId(5), std::nullopt);
    KSHXStatusTableViewModel model(nullptr, nullptr, nullptr);
    EXPECT_EQ(model.reuseIdentifierForIndexPath({0, 3}), std::nullopt);
    EXPECT_FALSE(model.cellIsSelectableForIndexPath({0, 3}));
    EXPECT_EQ(model.tableModel()->numberOfSections(), 1);
}

}  // namespace
