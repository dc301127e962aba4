/*
 * Copies layout attributes onto reusable views, keeps a layout's decoration-view makers by kind,
 * and implements a flow layout. The flow layout computes every cell's frame once in prepareLayout
 * and caches them in items_ with the content size. Fixed-size items fill rows left to right,
 * wrapping as the collection width allows, and sections stack vertically with their insets.
 * collectionViewContentSize and the attribute queries only read that cache, so they reflect the
 * last prepareLayout call.
 */
#include "platform/ui/CollectionViewLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"

namespace platform {

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) {
    setFrame(attributes.frame());
    setAlpha(attributes.alpha());
    setHidden(attributes.isHidden());
}

void CollectionViewLayout::registerClass(DecorationViewMaker maker, const std::string& decorationViewKind) {
    // Registering a kind again replaces its maker.
    decorationViewMakers_[decorationViewKind] = std::move(maker);
}

CollectionViewLayout::DecorationViewMaker CollectionViewLayout::decorationViewMaker(
    const std::string& decorationViewKind) const {
    const auto it = decorationViewMakers_.find(decorationViewKind);
    // An unknown kind answers an empty function, which CollectionView treats as no maker.
    return it == decorationViewMakers_.end() ? nullptr : it->second;
}

void CollectionViewFlowLayout::prepareLayout() {
    auto collection = collectionView();
    // Counted first: counting loads a collection that has not loaded yet, and its load prepares this layout.
    std::vector<std::int64_t> counts;
    if (collection)
        for (std::int64_t section = 0; section < collection->numberOfSections(); ++section)
            counts.push_back(collection->numberOfItems(section));
    items_.clear();
    contentSize_ = Size{};
    if (!collection) return;
    const auto& s = settings_;
    const double width = collection->bounds().width();
    // The usable width is never narrower than one item, so at least one column always fits.
    const double usable = std::max(s.itemSize.width, width - s.sectionInset.left - s.sectionInset.right);
    const double pitch = s.itemSize.width + s.minimumInteritemSpacing;
    // Example: width 320, insets 10 and 10 give 300 usable; item 90 and spacing 10 give pitch 100;
    // (300 + 10) / 100 = 3 per row. A zero pitch means 1.
    const auto fit = pitch > 0 ? static_cast<std::int64_t>((usable + s.minimumInteritemSpacing) / pitch) : 1;
    const auto perRow = std::max<std::int64_t>(1, fit);
    double y = 0;
    bool anyItem = false;
    for (std::size_t index = 0; index < counts.size(); ++index) {
        const auto section = static_cast<std::int64_t>(index);
        const auto count = counts[index];
        y += s.sectionInset.top;
        for (std::int64_t item = 0; item < count; ++item) {
            const auto row = item / perRow;
            const auto column = item % perRow;
            auto attributes = CollectionViewLayoutAttributes::forCell(IndexPath::forItem(item, section));
            const double x = s.sectionInset.left + static_cast<double>(column) * pitch;
            // Rows step down by item height plus line spacing from the section's top.
            const double top = y + static_cast<double>(row) * (s.itemSize.height + s.minimumLineSpacing);
            attributes->setFrame(Rect{x, top, s.itemSize.width, s.itemSize.height});
            items_.push_back(std::move(attributes));
        }
        if (count > 0) {
            anyItem = true;
            // Ceiling division: 7 items at 3 per row gives 3 rows, so 3 item heights plus 2 line
            // spacings.
            const auto rows = (count + perRow - 1) / perRow;
            y += static_cast<double>(rows) * s.itemSize.height + static_cast<double>(rows - 1) * s.minimumLineSpacing;
        }
        // Empty sections still add their top and bottom insets to the height.
        y += s.sectionInset.bottom;
    }
    // Content is at least one item plus the side insets wide when any item exists.
    const double itemsWidth = anyItem ? s.sectionInset.left + s.itemSize.width + s.sectionInset.right : 0;
    contentSize_ = Size{std::max(width, itemsWidth), y};
}

Size CollectionViewFlowLayout::collectionViewContentSize() const { return contentSize_; }

std::vector<std::shared_ptr<CollectionViewLayoutAttributes>>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) const {
    std::vector<std::shared_ptr<CollectionViewLayoutAttributes>> found;
    for (const auto& attributes : items_) {
        const auto f = attributes->frame();
        // Edges are inclusive, so a frame that only touches the rectangle still counts.
        const bool meets = f.origin.x <= rect.origin.x + rect.width() && rect.origin.x <= f.origin.x + f.width() &&
                           f.origin.y <= rect.origin.y + rect.height() && rect.origin.y <= f.origin.y + f.height();
        if (meets) found.push_back(attributes);
    }
    return found;
}

std::shared_ptr<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) const {
    // Linear search over the cached items; nullptr when the path was not laid out.
    for (const auto& attributes : items_)
        if (attributes->indexPath() == indexPath) return attributes;
    return nullptr;
}

}  // namespace platform
