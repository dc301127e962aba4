#pragma once
// A grid of items in sections, filled by a data source, with cell reuse and selection.
//
//   collection->registerCell("iconCell", [] { return std::make_shared<IconCell>(); });
//   collection->setDataSource(model);     // held weakly, like the delegate
//   collection->selectItem(platform::IndexPath::forItem(3, 0), false,
//                          platform::CollectionViewScrollPosition::CenteredHorizontally);
//
// As with TableView every item is "visible": the collection asks for every cell when it loads (first read,
// layout pass, reloadData()). reloadData() recycles all cells; a pooled cell gets prepareForReuse() before
// dequeue answers it. userSelectItem() (the UI driver's tap) asks shouldSelectItem, selects, then calls
// didSelectItem (and didDeselectItem for the one it replaces when multiple selection is off).
//
// Layout (CollectionViewLayout.h): a collection with a layout lays its elements out after each load and in
// each layout pass that reaches it. It asks the layout to prepare, takes its content size, and asks for the
// attributes of the elements in its whole content: each cell takes its attributes, and each decoration is shown
// in a view made by the maker the layout registered for its kind (reused by kind from one pass to the next),
// which takes its attributes and joins the collection's subviews behind the cells, in z-index order.
//
//   collection->setCollectionViewLayout(layout);
//   collection->decorationViews();     // the decoration views now shown
//
// Trap: cells are not among the subviews (the UI driver reads them from the collection); decoration views are.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/TableView.h"

namespace platform {

enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(std::string reuseIdentifier = "")
        : CollectionReusableView(std::move(reuseIdentifier)), contentView_(std::make_shared<View>()) {}
    /// Where cell content goes (added as the cell's first subview on first use).
    std::shared_ptr<View> contentView();
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) { selected_ = s; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; }
    void prepareForReuse() override {
        CollectionReusableView::prepareForReuse();
        selected_ = false;
        highlighted_ = false;
    }

private:
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual std::int64_t numberOfSections(CollectionView&) { return 1; }
    virtual std::int64_t numberOfItems(CollectionView&, std::int64_t section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath& indexPath) = 0;
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    virtual bool shouldSelectItem(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItem(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
};

class CollectionView : public ScrollView {
public:
    using CellMaker = std::function<std::shared_ptr<CollectionViewCell>()>;

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& ds);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& d) { delegate_ = d; }

    void registerCell(const std::string& reuseIdentifier, CellMaker maker);
    /// A pooled cell (after prepareForReuse), else a new registered one; never nullptr.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                            const IndexPath& indexPath);

    void reloadData();
    void loadIfNeeded();
    std::int64_t numberOfSections();
    std::int64_t numberOfItems(std::int64_t section);
    std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();

    /// Programmatic: no delegate calls. Remembers the scroll position asked for.
    void selectItem(std::optional<IndexPath> indexPath, bool animated, CollectionViewScrollPosition position);
    void deselectItem(const IndexPath& indexPath, bool animated);
    std::vector<IndexPath> indexPathsForSelectedItems() const { return selected_; }
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool m) { multiple_ = m; }
    CollectionViewScrollPosition lastScrollPosition() const { return lastScrollPosition_; }
    std::optional<IndexPath> lastScrolledItem() const { return lastScrolled_; }
    void scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    bool userSelectItem(const IndexPath& indexPath);
    std::size_t reloadCount() const { return reloadCount_; }
    /// Loads on the first pass, lays the elements out on every pass.
    void layoutSubviews() override;

    std::shared_ptr<CollectionViewLayout> collectionViewLayout() const { return layout_; }
    /// Takes the layout (the collection becomes its collection) and lays the elements out when loaded.
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
    /// The decoration views the last layout showed, in the order of the subviews.
    std::vector<std::shared_ptr<CollectionReusableView>> decorationViews() const { return decorations_; }

protected:
    /// Loads only when its own layout is asked for; keeps its own content size.
    bool laysOutInEveryPass() const override { return false; }

private:
    /// Lays the loaded elements out by the layout (nothing without one).
    void layoutElements();

    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::map<std::string, CellMaker> makers_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
    std::vector<std::vector<std::shared_ptr<CollectionViewCell>>> cells_;
    bool loaded_ = false;
    std::vector<IndexPath> selected_;
    bool multiple_ = false;
    CollectionViewScrollPosition lastScrollPosition_ = CollectionViewScrollPosition::None;
    std::optional<IndexPath> lastScrolled_;
    std::size_t reloadCount_ = 0;
    std::shared_ptr<CollectionViewLayout> layout_;
    std::vector<std::shared_ptr<CollectionReusableView>> decorations_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> decorationPool_;
};

/// A screen whose view is a collection, with itself as data source and delegate, laid out by the layout it
/// was made with (none: the cells get no frames).
class CollectionViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
public:
    explicit CollectionViewController(std::shared_ptr<CollectionViewLayout> layout = nullptr)
        : layout_(std::move(layout)) {}
    std::shared_ptr<CollectionView> collectionView();
    void loadView() override;
    std::int64_t numberOfItems(CollectionView&, std::int64_t) override { return 0; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath&) override { return nullptr; }

private:
    std::shared_ptr<CollectionViewLayout> layout_;
    std::shared_ptr<CollectionView> collection_;
};

}  // namespace platform
