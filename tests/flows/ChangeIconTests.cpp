/*
 * Tests the icon-change step and the grid layout behind it. ChangeIconTest opens a
 * KSDLChangeIconViewCoordinator on the fixture's presenter and records what its finishFlow hands
 * back. The tests then tap icons, inject gateway faults and run the mock clock, and check the
 * preselected cell, the set calls the simulated gateway received, the overlays and analytics
 * events, and the key the step ends with. A second group lays out
 * KSColoredSectionsCollectionViewFlowLayout over a plain data source and checks cell positions,
 * the coloured decoration attributes and the reusable view that paints them.
 */
#include <gtest/gtest.h>

#include <map>

#include "flows/DetailsTestSupport.h"
#include "flows/change_icon/KSColoredCollectionReusableView.h"
#include "flows/change_icon/KSColoredSectionsCollectionViewFlowLayout.h"
#include "flows/change_icon/KSDLChangeIconViewCoordinator.h"
#include "gatewaysim/Fault.h"
#include "services/KSDeviceIconsCache.h"

using namespace kestrune;

namespace {

class ChangeIconTest : public details::DetailsFixture {
public:
    std::shared_ptr<KSDLChangeIconViewCoordinator> step;
    // The outer optional stays empty until finishFlow runs; the inner one is empty when the step
    // ended without a key, as Back and swipe-back do.
    std::optional<std::optional<std::string>> result;

    // Each call replaces any earlier step, so a loop can reopen on the same key; the settle lets
    // start's presentation finish before any check reads the screen.
    void open(const std::string& key, const std::string& type) {
        step = std::make_shared<KSDLChangeIconViewCoordinator>(presenter(), key, type, services());
        // The callback captures this, so the step must not outlive the fixture.
        step->finishFlow = [this](std::optional<std::string> t) { result = t; };
        step->start();
        settle();
    }
    // Reads the selection from the view model rather than the collection, so tests can compare it
    // with the icons cache's index for a type.
    std::int64_t selected() const { return step->iconViewController->viewModel->selectedIndex; }
    std::int64_t indexOf(const std::string& type) const {
        return static_cast<std::int64_t>(services()->deviceIconsCache()->deviceIndexForDeviceType(type));
    }
    // Counts logged calls whose name starts with "Devices.Device." and contains ":set", i.e. type
    // changes sent to the gateway; the log holds everything since the last clearRequestLog, reads
    // from open included.
    int typeChanges() const {
        int n = 0;
        for (const auto& r : sim.requestLog())
            n += r.callName.rfind("Devices.Device.", 0) == 0 && r.callName.find(":set") != std::string::npos;
        return n;
    }
};

TEST_F(ChangeIconTest, CurrentTypeIsPreselectedInAnyCaseAndUnknownSelectsComputer) {
    struct Case {
        const char* type;
        const char* expected;
    };
    // "Laptop" must land on the same index as "laptop", so the match ignores case; an unknown type
    // and an empty one both fall back to computer's index.
    for (const Case c : {Case{"laptop", "laptop"}, Case{"Laptop", "laptop"}, Case{"no-such-type", "computer"},
                         Case{"", "computer"}}) {
        open("00:11:22:33:44:01", c.type);
        EXPECT_EQ(selected(), indexOf(c.expected)) << c.type;
        EXPECT_EQ(ui.title(), "Icon");
        // The cell at the model's index must exist and report itself selected, so the grid on
        // screen agrees with the model.
        auto cell = step->iconViewController->collectionView()->cellForItem(platform::IndexPath::forItem(selected(), 0));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isSelected());
    }
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeIcon"));
}

TEST_F(ChangeIconTest, TappingTheSelectedIconDoesNothing) {
    open("00:11:22:33:44:01", "laptop");
    // Snapshot of the analytics events: tapping the already selected icon must add no event, send
    // no set call and leave the step running.
    const auto before = recorder->events.size();
    ASSERT_TRUE(ui.tapItem(0, selected()));
    settle();
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(recorder->events.size(), before);
    EXPECT_EQ(typeChanges(), 0);
}

TEST_F(ChangeIconTest, ANewIconIsSavedAfterTheWaitAndEndsTheStepWithItsKey) {
    auto tablet = nodeNamed("Tablet");
    open(*tablet->key(), tablet->iconDeviceType().value_or(""));
    // Clears the reads made while opening, so typeChanges counts only the change this test starts.
    sim.clearRequestLog();
    const auto printer = indexOf("printer");
    ASSERT_NE(printer, selected());
    ASSERT_TRUE(ui.tapItem(0, printer)) << ui.lastFailure();
    env.runUntilIdle();
    // The ignored tap is checked below by typeChanges staying at 1 and the result still being
    // printer.
    ui.tapItem(0, indexOf("laptop"));  // a second tap while the change runs is ignored
    settle(0.5);
    EXPECT_TRUE(step->activityViewController != nullptr);
    // Timing: settle(0.5) plus these 2 s is about 2.5 s past the gateway's answer, still under the
    // changer's 3 s, so no result yet; the following settle(3) crosses that mark.
    env.fastForwardBy(2.0);
    EXPECT_FALSE(result.has_value());  // the changer reports success 3 s after the gateway's answer
    settle(3);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<std::string>("printer"));
    EXPECT_EQ(typeChanges(), 1);
    // Reads the topology again, so this proves the gateway itself now holds the new type, not just
    // the step's result.
    EXPECT_EQ(nodeNamed("Tablet")->iconDeviceType(), std::optional<std::string>("printer"));
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeIcon/ChangingIcon"));
}

TEST_F(ChangeIconTest, AFailureShowsItsOverlayAndCancelReturnsToTheCurrentType) {
    auto tablet = nodeNamed("Tablet");
    open(*tablet->key(), "laptop");
    // Makes this device's set call fail, which should raise the connection-error overlay offering
    // Try again and Open settings.
    sim.injectFault(gatewaysim::Fault::httpStatus(500, 10).on("Devices.Device." + *tablet->key() + ":set"));
    ASSERT_TRUE(ui.tapItem(0, indexOf("printer")));
    // Polls the screen while advancing the mock clock, giving the change up to 60 s to fail.
    env.runUntilAdvancing([&] { return ui.find("Try again").has_value(); }, 60);
    settle();
    EXPECT_TRUE(ui.find("Open settings").has_value());
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeIcon/ChangingIconConnectionError"));
    // Cancel leaves the step running: no result, and the selection returns to the type the step
    // was opened with.
    ASSERT_TRUE(ui.tapButton("Cancel"));
    settle();
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(selected(), indexOf("laptop"));
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/ChangeIcon/ChangingIconConnectionError/Cancel"));

    // Try again sends the same key once the gateway answers again.
    ASSERT_TRUE(ui.tapItem(0, indexOf("printer")));
    env.runUntilAdvancing([&] { return ui.find("Try again").has_value(); }, 60);
    settle();
    // Faults are cleared only after the second overlay is up, so the second tap fails again and it
    // is Try again that succeeds, ending with the same key.
    sim.clearFaults();
    ASSERT_TRUE(ui.tapButton("Try again"));
    settle(5);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<std::string>("printer"));
}

// The grid lies on its section's white band, between a separator line above its first row and one below its
// last: the screen's collection shows the layout's decorations behind the icons, and keeps them over a reload.
TEST_F(ChangeIconTest, TheGridShowsItsSectionBandAndSeparatorsBehindTheIcons) {
    open("00:11:22:33:44:01", "laptop");
    auto collection = step->iconViewController->collectionView();
    ASSERT_TRUE(nav->topViewController());
    ASSERT_TRUE(collection->isDescendantOf(*nav->topViewController()->view())) << "the grid is on screen";
    const auto count = collection->numberOfItems(0);
    ASSERT_GT(count, 4);
    // Ceiling division: e.g. 9 icons give (9 + 3) / 4 = 3 rows.
    const auto rows = (count + 3) / 4;  // four 64 pt icons a row on a 375 pt screen
    const auto first = collection->cellForItem(platform::IndexPath::forItem(0, 0));
    // The first cell sits 24 pt down, the same top margin the layout test below finds for item 0.
    EXPECT_EQ(first->frame(), (platform::Rect{16, 24, 64, 64}));
    // Checks every decoration is a direct subview of the collection and tallies them by reuse
    // identifier.
    const auto countKinds = [&] {
        std::map<std::string, int> kinds;
        for (const auto& view : collection->decorationViews()) {
            EXPECT_EQ(view->superview(), collection);
            ++kinds[view->reuseIdentifier()];
        }
        return kinds;
    };
    const auto before = countKinds();
    // One background band per row, and exactly one top and one bottom separator for the section.
    EXPECT_EQ(before.at(KSColoredSectionsCollectionViewFlowLayout::kSectionBackground), rows);
    EXPECT_EQ(before.at(KSColoredSectionsCollectionViewFlowLayout::kSectionTopSeparator), 1);
    EXPECT_EQ(before.at(KSColoredSectionsCollectionViewFlowLayout::kSectionBottomSeparator), 1);
    const auto views = collection->decorationViews();
    ASSERT_FALSE(views.empty());
    // Being first among the subviews puts the decorations behind the cells.
    EXPECT_EQ(collection->subviews().front(), views.front()) << "behind everything else";
    EXPECT_EQ(views.front()->backgroundColor(), platform::Color::white(1)) << "bands first (z - 2)";
    EXPECT_EQ(views.back()->backgroundColor(), platform::Color::white(214.0 / 255)) << "lines above them (z - 1)";
    EXPECT_EQ(views.back()->frame().size.width, 375);

    // Reloading must neither add nor replace decoration views; comparing the vectors compares the
    // same view objects.
    collection->reloadData();
    EXPECT_EQ(countKinds(), before);
    EXPECT_EQ(collection->decorationViews(), views) << "the same views serve again";
}

TEST_F(ChangeIconTest, BackAndSwipeBackEndWithNothing) {
    open("00:11:22:33:44:01", "laptop");
    bool tapped = false;
    for (const auto& e : ui.barItems())
        if (e.kind == platform::UIElement::Kind::BarItem && e.text == "Back") tapped = ui.tap(e.number);
    ASSERT_TRUE(tapped);
    settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
    // Cleared so the check after the swipe sees only the second step's result.
    result.reset();
    open("00:11:22:33:44:01", "laptop");
    ASSERT_TRUE(ui.swipeBack(true));
    settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

}  // namespace


namespace {

/// A data source of so many plain items per section.
struct ItemCounts : platform::CollectionViewDataSource {
    std::vector<std::int64_t> items;
    explicit ItemCounts(std::vector<std::int64_t> counts) : items(std::move(counts)) {}
    std::int64_t numberOfSections(platform::CollectionView&) override {
        return static_cast<std::int64_t>(items.size());
    }
    // No bounds check: callers must only ask for sections below numberOfSections.
    std::int64_t numberOfItems(platform::CollectionView&, std::int64_t section) override { return items[section]; }
    std::shared_ptr<platform::CollectionViewCell> cellForItem(platform::CollectionView&,
                                                              const platform::IndexPath&) override {
        return std::make_shared<platform::CollectionViewCell>();
    }
};

/// A collection of `width` with the counts, laid out by a coloured-sections layout of 60 pt items 10 pt apart.
struct LaidOutGrid {
    std::shared_ptr<ItemCounts> source;
    std::shared_ptr<platform::CollectionView> collection = std::make_shared<platform::CollectionView>();
    std::shared_ptr<KSColoredSectionsCollectionViewFlowLayout> layout =
        std::make_shared<KSColoredSectionsCollectionViewFlowLayout>(
            platform::CollectionViewFlowLayout::Settings{{60, 60}, 10, 10, {0, 10, 0, 10}});
    LaidOutGrid(double width, std::vector<std::int64_t> counts)
        : source(std::make_shared<ItemCounts>(std::move(counts))) {
        collection->setFrame(platform::Rect{0, 0, width, 600});
        collection->setDataSource(source);
        collection->setCollectionViewLayout(layout);
        // The reload builds the cell and decoration layout before any test reads it.
        collection->reloadData();
    }
};

TEST(ChangeIconLayout, CorrectedItemsAndSectionDecorations) {
    // 10 + 3 × 60 + 2 × 10 + 10 = 220, so exactly three items fit a row; five items make two rows.
    LaidOutGrid grid(220, {5, 0});  // three icons a row: two rows
    const auto& layout = grid.layout;
    // Two rows take 60 + 10 + 60 = 130 pt, plus a 24 pt margin above the first row and one below
    // the last.
    EXPECT_EQ(layout->collectionViewContentSize().height, 130 + 48);
    const auto all = layout->layoutAttributesForElementsInRect({0, 0, 220, 1000});
    int cells = 0, backgrounds = 0, tops = 0, bottoms = 0;
    for (const auto& a : all) {
        if (a->representedElementCategory() == platform::CollectionElementCategory::Cell) {
            ++cells;
            if (a->indexPath().item() == 0) {
                // Item 0 moves from 0 to 24; item 3, first of the second row, lands at 24 + 60 +
                // 10 = 94.
                EXPECT_EQ(a->frame().origin.y, 24);
            }
            if (a->indexPath().item() == 3) {
                EXPECT_EQ(a->frame().origin.y, 94);
            }
            continue;
        }
        // Every non-cell attribute must be the coloured subclass, or the view could not take its
        // colour.
        const auto* colored = dynamic_cast<const KSColoredViewLayoutAttributes*>(a.get());
        ASSERT_TRUE(colored);
        const auto kind = a->representedElementKind().value_or("");
        if (kind == KSColoredSectionsCollectionViewFlowLayout::kSectionBackground) {
            ++backgrounds;
            EXPECT_EQ(a->zIndex(), -2);
            EXPECT_EQ(a->frame().size.width, 220);
            EXPECT_EQ(colored->color(), platform::Color::white(1));
        } else if (kind == KSColoredSectionsCollectionViewFlowLayout::kSectionTopSeparator) {
            ++tops;
            EXPECT_EQ(a->frame().origin.y, 0);
            EXPECT_EQ(a->frame().size.height, 1);
            EXPECT_EQ(colored->color(), platform::Color::white(214.0 / 255));
        } else if (kind == KSColoredSectionsCollectionViewFlowLayout::kSectionBottomSeparator) {
            ++bottoms;
            // The 1 pt bottom separator ends at the content's bottom: 94 + 60 + 24 − 1 = 177, one
            // below 178.
            EXPECT_EQ(a->frame().origin.y, 94 + 60 + 24 - 1);
        }
    }
    EXPECT_EQ(cells, 5);
    EXPECT_EQ(backgrounds, 2);  // one per row start
    EXPECT_EQ(tops, 1);
    EXPECT_EQ(bottoms, 1);
    // An unknown kind and an item past the last both yield no attributes.
    EXPECT_FALSE(layout->layoutAttributesForDecorationViewOfKind("other", platform::IndexPath::forItem(0, 0)));
    EXPECT_FALSE(layout->layoutAttributesForDecorationViewOfKind(
        KSColoredSectionsCollectionViewFlowLayout::kSectionBackground, platform::IndexPath::forItem(5, 0)))
        << "no such item";
    // The answers are copies: asking again finds the base cells where they were.
    EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath(platform::IndexPath::forItem(0, 0))->frame().origin.y, 0);

    // A section with no items adds no 24 pt margins, no bands and no separators.
    LaidOutGrid empty(220, {0});
    EXPECT_EQ(empty.layout->collectionViewContentSize().height, 0);
    EXPECT_TRUE(empty.layout->layoutAttributesForElementsInRect({0, 0, 220, 100}).empty());
    EXPECT_TRUE(empty.collection->decorationViews().empty());
}

// Both ways of making the layout register the coloured view for the three kinds, and that view paints itself
// in the colour its attributes carry, after taking its frame as any reusable view does.
TEST(ChangeIconLayout, BothInitialisersRegisterTheColouredViewWhichTakesTheColour) {
    // The default constructor and the settings constructor must register the same three kinds.
    const KSColoredSectionsCollectionViewFlowLayout inCode;
    const KSColoredSectionsCollectionViewFlowLayout fromScene(platform::CollectionViewFlowLayout::Settings{});
    for (const auto* layout : {&inCode, &fromScene}) {
        for (const char* kind : {KSColoredSectionsCollectionViewFlowLayout::kSectionBackground,
                                 KSColoredSectionsCollectionViewFlowLayout::kSectionTopSeparator,
                                 KSColoredSectionsCollectionViewFlowLayout::kSectionBottomSeparator}) {
            // Returns an empty factory for a kind that was never registered.
            auto maker = layout->decorationViewMaker(kind);
            ASSERT_TRUE(maker) << kind;
            EXPECT_TRUE(std::dynamic_pointer_cast<KSColoredCollectionReusableView>(maker())) << kind;
        }
        EXPECT_FALSE(layout->decorationViewMaker("other"));
    }

    KSColoredCollectionReusableView view;
    view.setBackgroundColor(platform::Color::black());
    const auto grey = platform::Color::white(0.5);
    auto colored = KSColoredViewLayoutAttributes::forDecorationView("band", platform::IndexPath::forItem(0, 0));
    colored->setFrame(platform::Rect{0, 10, 200, 1});
    colored->setColor(grey);
    // Coloured attributes set both the frame and the background colour.
    view.applyLayoutAttributes(*colored);
    EXPECT_EQ(view.frame(), (platform::Rect{0, 10, 200, 1}));
    EXPECT_EQ(view.backgroundColor(), grey);
    auto plain =
        platform::CollectionViewLayoutAttributes::forDecorationView("band", platform::IndexPath::forItem(0, 0));
    plain->setFrame(platform::Rect{0, 20, 200, 1});
    // Plain attributes set only the frame; the previous colour stays.
    view.applyLayoutAttributes(*plain);
    EXPECT_EQ(view.frame(), (platform::Rect{0, 20, 200, 1}));
    EXPECT_EQ(view.backgroundColor(), grey) << "attributes without a colour of their own leave it";
    // A coloured attribute carrying no colour clears the background to nullopt.
    colored->setColor(std::nullopt);
    view.applyLayoutAttributes(*colored);
    EXPECT_EQ(view.backgroundColor(), std::nullopt);
}

}  // namespace
