#pragma once
// What places the elements of a collection view: the layout, the attributes of one element, and the reusable
// view that elements other than cells are shown in.
//
//   auto layout = std::make_shared<platform::CollectionViewFlowLayout>();
//   layout->setItemSize({60, 60});
//   layout->setSectionInset({16, 16, 16, 16});
//   layout->registerClass([] { return std::make_shared<Band>(); }, "band");   // a decoration view kind
//   collection->setCollectionViewLayout(layout);   // frames for the cells, decoration views behind them
//
// A collection view with a layout asks it, on each load and layout pass, to prepare, for its content size and
// for the attributes of the elements in its content (every element counts as visible, as with cells): cells
// take their attributes, and for each decoration attribute the collection shows a view made by the maker
// registered for its kind, which takes the attributes in applyLayoutAttributes(). A subclass of the flow layout
// adds decorations by answering them from layoutAttributesForElementsInRect() and
// layoutAttributesForDecorationViewOfKind(), and gives them more to carry by a subclass of the attributes.
//
// Traps:
// - The flow layout keeps the attributes it answers: copy() one before changing it.
// - A decoration of a kind nothing is registered for is reported ("collection") and not shown; the platform
//   would raise instead.
// - The flow layout lays out for its collection's width; a collection without a frame gets one item a row.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace platform {

class CollectionView;

enum class CollectionElementCategory { Cell, SupplementaryView, DecorationView };

/// Where one element of a collection goes: its frame, its place in front of or behind the others (z-index),
/// its alpha and whether it is hidden.
class CollectionViewLayoutAttributes {
public:
    CollectionViewLayoutAttributes(CollectionElementCategory category, std::optional<std::string> kind,
                                   IndexPath indexPath)
        : category_(category), kind_(std::move(kind)), indexPath_(indexPath) {}
    virtual ~CollectionViewLayoutAttributes() = default;
    static std::shared_ptr<CollectionViewLayoutAttributes> forCell(const IndexPath& indexPath) {
        return std::make_shared<CollectionViewLayoutAttributes>(CollectionElementCategory::Cell, std::nullopt,
                                                                indexPath);
    }
    static std::shared_ptr<CollectionViewLayoutAttributes> forDecorationView(const std::string& kind,
                                                                             const IndexPath& indexPath) {
        return std::make_shared<CollectionViewLayoutAttributes>(CollectionElementCategory::DecorationView, kind,
                                                                indexPath);
    }
    /// A copy of the same class, with everything it carries.
    virtual std::shared_ptr<CollectionViewLayoutAttributes> copy() const {
        return std::make_shared<CollectionViewLayoutAttributes>(*this);
    }

    CollectionElementCategory representedElementCategory() const { return category_; }
    /// The decoration's (or supplementary view's) kind; none for a cell.
    const std::optional<std::string>& representedElementKind() const { return kind_; }
    const IndexPath& indexPath() const { return indexPath_; }
    Rect frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }
    std::int64_t zIndex() const { return zIndex_; }
    void setZIndex(std::int64_t zIndex) { zIndex_ = zIndex; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

private:
    CollectionElementCategory category_;
    std::optional<std::string> kind_;
    IndexPath indexPath_;
    Rect frame_;
    std::int64_t zIndex_ = 0;
    double alpha_ = 1;
    bool hidden_ = false;
};

/// A view a collection shows for one element and reuses for another of the same kind.
class CollectionReusableView : public View {
public:
    explicit CollectionReusableView(std::string reuseIdentifier = "")
        : reuseIdentifier_(std::move(reuseIdentifier)) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    /// Called before the view serves another element.
    virtual void prepareForReuse() {}
    /// Takes the element's frame, alpha and hidden flag; a subclass reads what else it needs after this.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

private:
    std::string reuseIdentifier_;
};

/// The base of the layouts: places nothing. A layout serves one collection view at a time.
class CollectionViewLayout {
public:
    using DecorationViewMaker = std::function<std::shared_ptr<CollectionReusableView>()>;

    virtual ~CollectionViewLayout() = default;
    /// The collection this layout serves (set by the collection's setCollectionViewLayout), or none.
    std::shared_ptr<CollectionView> collectionView() const { return collectionView_.lock(); }

    /// Works out the layout before the collection asks for anything (each load and layout pass).
    virtual void prepareLayout() {}
    virtual Size collectionViewContentSize() const { return Size{}; }
    virtual std::vector<std::shared_ptr<CollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        const Rect& rect) const {
        return {};
    }
    virtual std::shared_ptr<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) const {
        return nullptr;
    }
    virtual std::shared_ptr<CollectionViewLayoutAttributes> layoutAttributesForDecorationViewOfKind(
        const std::string& elementKind, const IndexPath& indexPath) const {
        return nullptr;
    }

    /// Registers what makes the views of a decoration kind; registering a kind again replaces its maker.
    void registerClass(DecorationViewMaker maker, const std::string& decorationViewKind);
    /// The maker registered for a kind, or none.
    DecorationViewMaker decorationViewMaker(const std::string& decorationViewKind) const;

private:
    friend class CollectionView;
    std::weak_ptr<CollectionView> collectionView_;
    std::map<std::string, DecorationViewMaker> decorationViewMakers_;
};

/// Items in rows, left to right, section after section: each section starts below the previous one's bottom
/// inset and its own top inset, and a row holds as many items as fit between the left and right insets.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    /// What a layout file keeps of a flow layout.
    struct Settings {
        Size itemSize{50, 50};
        double minimumInteritemSpacing = 10;
        double minimumLineSpacing = 10;
        EdgeInsets sectionInset{};
    };

    CollectionViewFlowLayout() = default;
    /// A flow layout made from a layout file's settings, as a storyboard scene makes its collection's layout.
    explicit CollectionViewFlowLayout(const Settings& settings) : settings_(settings) {}

    Size itemSize() const { return settings_.itemSize; }
    void setItemSize(Size size) { settings_.itemSize = size; }
    double minimumInteritemSpacing() const { return settings_.minimumInteritemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { settings_.minimumInteritemSpacing = spacing; }
    double minimumLineSpacing() const { return settings_.minimumLineSpacing; }
    void setMinimumLineSpacing(double spacing) { settings_.minimumLineSpacing = spacing; }
    EdgeInsets sectionInset() const { return settings_.sectionInset; }
    void setSectionInset(EdgeInsets inset) { settings_.sectionInset = inset; }

    /// Places every item of the collection at its width.
    void prepareLayout() override;
    /// The collection's width (at least one item and the insets) and the height of every section.
    Size collectionViewContentSize() const override;
    /// The cells whose frames meet `rect`, in section and item order.
    std::vector<std::shared_ptr<CollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        const Rect& rect) const override;
    std::shared_ptr<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) const override;

private:
    Settings settings_;
    std::vector<std::shared_ptr<CollectionViewLayoutAttributes>> items_;
    Size contentSize_;
};

}  // namespace platform
