#include <gtest/gtest.h>

#include "flows/DetailsTestSupport.h"
#include "flows/change_icon/KSColoredSectionsCollectionViewFlowLayout.h"
#include "flows/change_icon/KSDLChangeIconViewCoordinator.h"
#include "gatewaysim/Fault.h"
#include "services/KSDeviceIconsCache.h"

using namespace kestrune;

namespace {

class ChangeIconTest : public details::DetailsFixture {
public:
    std::shared_ptr<KSDLChangeIconViewCoordinator> step;
    std::optional<std::optional<std::string>> result;

    void open(const std::string& key, const std::string& type) {
        step = std::make_shared<KSDLChangeIconViewCoordinator>(presenter(), key, type, services());
        step->finishFlow = [this](std::optional<std::string> t) { result = t; };
        step->start();
        settle();
    }
    std::int64_t selected() const { return step->iconViewController->viewModel->selectedIndex; }
    std::int64_t indexOf(const std::string& type) const {
        return static_cast<std::int64_t>(services()->deviceIconsCache()->deviceIndexForDeviceType(type));
    }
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
    for (const Case c : {Case{"laptop", "laptop"}, Case{"Laptop", "laptop"}, Case{"no-such-type", "computer"},
                         Case{"", "computer"}}) {
        open("00:11:22:33:44:01", c.type);
        EXPECT_EQ(selected(), indexOf(c.expected)) << c.type;
        EXPECT_EQ(ui.title(), "Icon");
        auto cell = step->iconViewController->collectionView()->cellForItem(platform::IndexPath::forItem(selected(), 0));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isSelected());
    }
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeIcon"));
}

TEST_F(ChangeIconTest, TappingTheSelectedIconDoesNothing) {
    open("00:11:22:33:44:01", "laptop");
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
    sim.clearRequestLog();
    const auto printer = indexOf("printer");
    ASSERT_NE(printer, selected());
    ASSERT_TRUE(ui.tapItem(0, printer)) << ui.lastFailure();
    env.runUntilIdle();
    ui.tapItem(0, indexOf("laptop"));  // a second tap while the change runs is ignored
    settle(0.5);
    EXPECT_TRUE(step->activityViewController != nullptr);
    env.fastForwardBy(2.0);
    EXPECT_FALSE(result.has_value());  // the changer reports success 3 s after the gateway's answer
    settle(3);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<std::string>("printer"));
    EXPECT_EQ(typeChanges(), 1);
    EXPECT_EQ(nodeNamed("Tablet")->iconDeviceType(), std::optional<std::string>("printer"));
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeIcon/ChangingIcon"));
}

TEST_F(ChangeIconTest, AFailureShowsItsOverlayAndCancelReturnsToTheCurrentType) {
    auto tablet = nodeNamed("Tablet");
    open(*tablet->key(), "laptop");
    sim.injectFault(gatewaysim::Fault::httpStatus(500, 10).on("Devices.Device." + *tablet->key() + ":set"));
    ASSERT_TRUE(ui.tapItem(0, indexOf("printer")));
    env.runUntilAdvancing([&] { return ui.find("Try again").has_value(); }, 60);
    settle();
    EXPECT_TRUE(ui.find("Open settings").has_value());
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeIcon/ChangingIconConnectionError"));
    ASSERT_TRUE(ui.tapButton("Cancel"));
    settle();
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(selected(), indexOf("laptop"));
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/ChangeIcon/ChangingIconConnectionError/Cancel"));

    // Try again sends the same key once the gateway answers again.
    ASSERT_TRUE(ui.tapItem(0, indexOf("printer")));
    env.runUntilAdvancing([&] { return ui.find("Try again").has_value(); }, 60);
    settle();
    sim.clearFaults();
    ASSERT_TRUE(ui.tapButton("Try again"));
    settle(5);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<std::string>("printer"));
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
    result.reset();
    open("00:11:22:33:44:01", "laptop");
    ASSERT_TRUE(ui.swipeBack(true));
    settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

}  // namespace


namespace {

TEST(ChangeIconLayout, CorrectedItemsAndSectionDecorations) {
    KSColoredSectionsCollectionViewFlowLayout layout;
    layout.itemSize = {60, 60};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = {0, 10, 0, 10};
    layout.prepare(220, {5, 0});  // three icons a row: two rows
    EXPECT_EQ(layout.collectionViewContentSize().height, 130 + 48);
    const auto all = layout.layoutAttributesForElementsInRect({0, 0, 220, 1000});
    int cells = 0, backgrounds = 0, tops = 0, bottoms = 0;
    for (const auto& a : all) {
        if (a.category == KSColoredViewLayoutAttributes::Category::Cell) {
            ++cells;
            if (a.indexPath.item() == 0) {
                EXPECT_EQ(a.frame.origin.y, 24);
            }
            if (a.indexPath.item() == 3) {
                EXPECT_EQ(a.frame.origin.y, 94);
            }
        } else if (a.kind == KSColoredSectionsCollectionViewFlowLayout::kSectionBackground) {
            ++backgrounds;
            EXPECT_EQ(a.zIndex, -2);
            EXPECT_EQ(a.frame.size.width, 220);
        } else if (a.kind == KSColoredSectionsCollectionViewFlowLayout::kSectionTopSeparator) {
            ++tops;
            EXPECT_EQ(a.frame.origin.y, 0);
            EXPECT_EQ(a.frame.size.height, 1);
        } else if (a.kind == KSColoredSectionsCollectionViewFlowLayout::kSectionBottomSeparator) {
            ++bottoms;
            EXPECT_EQ(a.frame.origin.y, 94 + 60 + 24 - 1);
        }
    }
    EXPECT_EQ(cells, 5);
    EXPECT_EQ(backgrounds, 2);  // one per row start
    EXPECT_EQ(tops, 1);
    EXPECT_EQ(bottoms, 1);
    EXPECT_FALSE(layout.layoutAttributesForDecorationViewOfKind("other", platform::IndexPath::forItem(0, 0)));

    KSColoredSectionsCollectionViewFlowLayout empty;
    empty.prepare(220, {0});
    EXPECT_EQ(empty.collectionViewContentSize().height, 0);
    EXPECT_TRUE(empty.layoutAttributesForElementsInRect({0, 0, 220, 100}).empty());
}

}  // namespace
