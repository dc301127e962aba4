/*
 * Checks how a collection view places its cells through a flow layout and how it shows, orders and
 * reuses the decoration views a layout asks for. The fixture builds a 300 by 500 collection with
 * an "item" cell class and a data source of three sections holding 5, 0 and 2 items. Each test
 * installs a layout, reloads and checks the results. UIReport is reset before and after each test,
 * so report counts start at zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/UIReport.h"

using namespace platform;

namespace {

class Items : public CollectionViewDataSource {
public:
    std::vector<std::int64_t> counts;
    std::int64_t numberOfSections(CollectionView&) override { return static_cast<std::int64_t>(counts.size()); }
    // Indexes counts directly, so section must be below counts.size().
    std::int64_t numberOfItems(CollectionView&, std::int64_t section) override { return counts[section]; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collection, const IndexPath& p) override {
        return collection.dequeueReusableCell("item", p);
    }
};

// Counts prepareForReuse calls, so a test can tell whether a view was handed out again on a later
// pass.
class CountingView : public CollectionReusableView {
public:
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

/// A flow layout that puts a band (z -1) and a badge (z -2) behind each section's first item, a marker of a
/// kind nothing is registered for, and a front view (z 1).
class BandedLayout : public CollectionViewFlowLayout {
public:
    BandedLayout() {
        for (const char* kind : {"band", "badge", "front"})
            registerClass([] { return std::make_shared<CountingView>(); }, kind);
    }
    std::vector<std::shared_ptr<CollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        const Rect& rect) const override {
        auto elements = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
        // The cell count is taken before any decoration is appended, so the loop visits only the
        // flow layout's own attributes. The appended decorations also carry item 0, so without
        // this bound the loop would keep finding them and never end.
        const auto cells = elements.size();
        for (std::size_t i = 0; i < cells; ++i) {
            const auto& path = elements[i]->indexPath();
            // Only each section's first item gets decorations, so the empty section 1 gets none.
            if (path.item() != 0) continue;
            for (const auto& [kind, z] : std::vector<std::pair<const char*, std::int64_t>>{
                     {"front", 1}, {"band", -1}, {"unregistered", -1}, {"badge", -2}}) {
                auto decoration = CollectionViewLayoutAttributes::forDecorationView(kind, path);
                decoration->setFrame(Rect{0, elements[i]->frame().origin.y, 300, 1});
                decoration->setZIndex(z);
                elements.push_back(decoration);
            }
        }
        return elements;
    }
};

class PlatformUICollectionLayout : public ::testing::Test {
protected:
    PlatformUICollectionLayout() {
        UIReport::reset();
        collection->setFrame(Rect{0, 0, 300, 500});
        collection->registerCell("item", [] { return std::make_shared<CollectionViewCell>(); });
        source->counts = {5, 0, 2};
        collection->setDataSource(source);
    }
    ~PlatformUICollectionLayout() override { UIReport::reset(); }

    std::shared_ptr<CollectionView> collection = std::make_shared<CollectionView>();
    std::shared_ptr<Items> source = std::make_shared<Items>();
};

// The flow layout places the items in rows at the collection's width, section after section.
TEST_F(PlatformUICollectionLayout, FlowLayoutGivesTheCellsTheirFramesInRows) {
    auto layout = std::make_shared<CollectionViewFlowLayout>(
        CollectionViewFlowLayout::Settings{{80, 40}, 10, 5, EdgeInsets{10, 20, 10, 20}});
    collection->setCollectionViewLayout(layout);
    EXPECT_EQ(layout->collectionView(), collection);
    collection->reloadData();
    struct Case {
        IndexPath path;
        Rect frame;
    };
    // 260 pt between the insets: three 80 pt items a row.
    const Case cases[] = {{IndexPath::forItem(0, 0), {20, 10, 80, 40}}, {IndexPath::forItem(2, 0), {200, 10, 80, 40}},
                          {IndexPath::forItem(3, 0), {20, 55, 80, 40}}, {IndexPath::forItem(0, 2), {20, 135, 80, 40}},
                          {IndexPath::forItem(1, 2), {110, 135, 80, 40}}};
    for (const auto& c : cases) {
        EXPECT_EQ(collection->cellForItem(c.path)->frame(), c.frame) << c.path.describe();
    }
    // The empty section keeps its insets.
    EXPECT_EQ(layout->collectionViewContentSize(), (Size{300, 185}));
    EXPECT_EQ(collection->contentSize(), (Size{300, 185}));
    // The rect reaches y 50, and the second row starts at y 55.
    EXPECT_EQ(layout->layoutAttributesForElementsInRect(Rect{0, 0, 300, 50}).size(), 3u) << "the first row only";
    // A plain flow layout asks for no decorations.
    EXPECT_TRUE(collection->decorationViews().empty());
}

// Decorations come in views made by kind, behind in z-index order, and the same views serve the next pass.
TEST_F(PlatformUICollectionLayout, DecorationViewsShowBehindInZOrderAndAreReused) {
    auto layout = std::make_shared<BandedLayout>();
    layout->setItemSize({80, 40});
    collection->setCollectionViewLayout(layout);
    collection->reloadData();
    const auto views = collection->decorationViews();
    ASSERT_EQ(views.size(), 6u) << "two sections with items, three registered kinds each";
    std::vector<std::string> kinds;
    for (const auto& view : views) kinds.push_back(view->reuseIdentifier());
    // Sorted by ascending z-index: badge (-2), band (-1), front (1).
    EXPECT_EQ(kinds, (std::vector<std::string>{"badge", "badge", "band", "band", "front", "front"}));
    for (std::size_t i = 0; i < views.size(); ++i) {
        // The decoration views are the collection's first subviews, in the same order.
        EXPECT_EQ(collection->subviews()[i], views[i]);
        EXPECT_EQ(views[i]->frame().size.width, 300);
    }
    // UIReport counts two entries under "collection": one for each section that has items.
    EXPECT_EQ(UIReport::count("collection"), 2u) << "the unregistered kind is reported, once a section";

    collection->reloadData();
    EXPECT_EQ(collection->decorationViews(), views);
    // The second reload gives back the same view objects, each prepared for reuse once.
    EXPECT_EQ(std::dynamic_pointer_cast<CountingView>(views.front())->reuses, 1);
    EXPECT_EQ(collection->subviews().size(), views.size()) << "no view left over from the first pass";

    // Removing the layout clears the decorations and their subviews, and detaches the layout from
    // the collection.
    collection->setCollectionViewLayout(nullptr);
    EXPECT_TRUE(collection->decorationViews().empty());
    EXPECT_TRUE(collection->subviews().empty());
    EXPECT_EQ(layout->collectionView(), nullptr);
}

}  // namespace
