/*
 * Implements a collection view that loads every cell from its data source in one pass, recycles
 * cells and decoration views through per-identifier pools, places them by its layout object, and
 * tracks selection. Loading happens lazily: any count or cell read, or the first layout pass,
 * calls reloadData, which sets loaded_ before laying out. layoutElements asks the layout to
 * prepare, then applies attributes to the loaded cells and shows decoration views as the
 * collection's first subviews. The controller builds the collection with its layout and registers
 * itself as the weakly held data source and delegate.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/ui/UIReport.h"

namespace platform {

std::shared_ptr<View> CollectionViewCell::contentView() {
    // The first call inserts the content view at index 0; later calls do nothing while it stays in
    // this cell.
    if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
    return contentView_;
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& ds) {
    dataSource_ = ds;
    // Before the first load only the pointer is stored; the first read or layout pass loads.
    if (loaded_) reloadData();
}

void CollectionView::registerCell(const std::string& reuseIdentifier, CellMaker maker) {
    makers_[reuseIdentifier] = std::move(maker);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        const IndexPath& indexPath) {
    // operator[] creates an empty pool for an identifier seen for the first time.
    auto& pool = pool_[reuseIdentifier];
    if (!pool.empty()) {
        auto cell = pool.front();
        // Cells leave the pool in the order they were returned to it.
        pool.erase(pool.begin());
        cell->prepareForReuse();
        return cell;
    }
    std::shared_ptr<CollectionViewCell> cell;
    // A registered maker that is empty or returns nullptr falls through to the report below.
    if (auto it = makers_.find(reuseIdentifier); it != makers_.end() && it->second) cell = it->second();
    if (!cell) {
        UIReport::record("cell", "Unable to dequeue a collection cell with identifier " + reuseIdentifier +
                                     " for item " + indexPath.describe() + ": nothing registered");
        cell = std::make_shared<CollectionViewCell>();
    }
    // Stamping the identifier is what lets reloadData return this cell to the right pool.
    cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

void CollectionView::loadIfNeeded() {
    if (!loaded_) reloadData();
}

void CollectionView::reloadData() {
    // Keeps the collection alive through data source callbacks.
    auto self = shared_from_this();
    for (auto& section : cells_)
        for (auto& cell : section) {
            cell->removeFromSuperview();
            // Cells without a reuse identifier, such as those created when the data source answers
            // none, are dropped rather than pooled.
            if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
        }
    cells_.clear();
    selected_.clear();
    loaded_ = true;
    ++reloadCount_;
    auto ds = dataSource();
    // With no data source the collection is empty but decorations are still laid out.
    if (!ds) return layoutElements();
    // Negative counts from the data source are treated as zero.
    const auto sections = std::max<std::int64_t>(0, ds->numberOfSections(*this));
    cells_.resize(static_cast<std::size_t>(sections));
    for (std::int64_t s = 0; s < sections; ++s) {
        const auto items = std::max<std::int64_t>(0, ds->numberOfItems(*this, s));
        for (std::int64_t i = 0; i < items; ++i) {
            auto cell = ds->cellForItem(*this, IndexPath{s, i});
            if (!cell) {
                UIReport::record("cell", "The data source answered no cell for item " + IndexPath{s, i}.describe());
                cell = std::make_shared<CollectionViewCell>();
            }
            cells_[s].push_back(cell);
        }
    }
    layoutElements();
}

void CollectionView::layoutSubviews() {
    // reloadData already ends in layoutElements, so returning here avoids laying out twice.
    if (!loaded_) return reloadData();
    layoutElements();
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    // Setting the same layout again is a no-op and triggers no new pass.
    if (layout_ == layout) return;
    // The old layout loses its back-reference so it no longer reads this collection.
    if (layout_) layout_->collectionView_.reset();
    layout_ = std::move(layout);
    if (layout_) layout_->collectionView_ = std::static_pointer_cast<CollectionView>(shared_from_this());
    if (loaded_) layoutElements();
}

void CollectionView::layoutElements() {
    auto self = shared_from_this();
    // Last pass's decoration views go back to per-kind pools and are re-dealt below.
    for (auto& view : decorations_) {
        view->removeFromSuperview();
        decorationPool_[view->reuseIdentifier()].push_back(view);
    }
    decorations_.clear();
    auto layout = layout_;
    if (!layout) return;
    // When reached from reloadData, loaded_ is already true, so a layout that counts items here
    // does not reload again.
    layout->prepareLayout();
    const auto content = layout->collectionViewContentSize();
    if (!(contentSize() == content)) setContentSize(content);
    // Every element counts as visible.
    const Rect all{0, 0, std::max(bounds().width(), content.width), std::max(bounds().height(), content.height)};
    std::vector<std::pair<std::int64_t, std::shared_ptr<CollectionReusableView>>> shown;
    for (const auto& attributes : layout->layoutAttributesForElementsInRect(all)) {
        if (!attributes) continue;
        switch (attributes->representedElementCategory()) {
            case CollectionElementCategory::Cell:
                // Attributes for items not loaded are ignored, since cellForItem answers nullptr.
                if (auto cell = cellForItem(attributes->indexPath())) cell->applyLayoutAttributes(*attributes);
                break;
            case CollectionElementCategory::DecorationView: {
                const auto kind = attributes->representedElementKind().value_or("");
                std::shared_ptr<CollectionReusableView> view;
                // A pooled view of the kind is reused first; only an empty pool asks the layout's
                // maker.
                if (auto& pool = decorationPool_[kind]; !pool.empty()) {
                    view = pool.front();
                    pool.erase(pool.begin());
                    view->prepareForReuse();
                } else if (auto maker = layout->decorationViewMaker(kind)) {
                    view = maker();
                }
                if (!view) {
                    UIReport::record("collection", "No decoration view registered for the kind '" + kind + "' of " +
                                                       attributes->indexPath().describe());
                    // Only this element is skipped; the remaining attributes are still processed.
                    break;
                }
                view->setReuseIdentifier(kind);
                view->applyLayoutAttributes(*attributes);
                shown.emplace_back(attributes->zIndex(), std::move(view));
                break;
            }
            case CollectionElementCategory::SupplementaryView:
                // Supplementary views are not shown.
                break;
        }
    }
    // Stable sort keeps the layout's order among equal z-indices; the lowest z-index ends up
    // first.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Inserting at positions 0 through n−1 puts every decoration below the other subviews,
        // lowest z-index deepest.
        insertSubview(shown[i].second, i);
        decorations_.push_back(shown[i].second);
    }
}

std::int64_t CollectionView::numberOfSections() {
    loadIfNeeded();
    return static_cast<std::int64_t>(cells_.size());
}

std::int64_t CollectionView::numberOfItems(std::int64_t section) {
    loadIfNeeded();
    // An out-of-range section answers 0, which also gives cellForItem its section check.
    if (section < 0 || section >= std::int64_t(cells_.size())) return 0;
    return static_cast<std::int64_t>(cells_[section].size());
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& p) {
    // numberOfItems loads if needed and rejects a bad section before cells_ is indexed.
    if (p.row < 0 || p.row >= numberOfItems(p.section)) return nullptr;
    return cells_[p.section][p.row];
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    loadIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& s : cells_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    loadIfNeeded();
    std::vector<IndexPath> out;
    for (std::size_t s = 0; s < cells_.size(); ++s)
        for (std::size_t i = 0; i < cells_[s].size(); ++i) out.push_back({std::int64_t(s), std::int64_t(i)});
    return out;
}

void CollectionView::selectItem(std::optional<IndexPath> indexPath, bool animated,
                                CollectionViewScrollPosition position) {
    // Single selection, or a null path in either mode, first deselects everything selected.
    if (!multiple_ || !indexPath) {
        for (auto& p : selected_)
            if (auto c = cellForItem(p)) c->setSelected(false);
        selected_.clear();
    }
    if (!indexPath) return;
    auto cell = cellForItem(*indexPath);
    if (!cell) return;
    cell->setSelected(true);
    // A path appears in selected_ at most once.
    if (std::find(selected_.begin(), selected_.end(), *indexPath) == selected_.end()) selected_.push_back(*indexPath);
    if (position != CollectionViewScrollPosition::None) scrollToItem(*indexPath, position, animated);
}

void CollectionView::deselectItem(const IndexPath& indexPath, bool animated) {
    auto it = std::find(selected_.begin(), selected_.end(), indexPath);
    if (it == selected_.end()) return;
    selected_.erase(it);
    if (auto c = cellForItem(indexPath)) c->setSelected(false);
}

// Nothing scrolls; the item and position are only recorded for lastScrolledItem and
// lastScrollPosition.
void CollectionView::scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position, bool) {
    lastScrolled_ = indexPath;
    lastScrollPosition_ = position;
}

bool CollectionView::userSelectItem(const IndexPath& indexPath) {
    if (!cellForItem(indexPath)) return false;
    // Keeps the collection alive across delegate callbacks that might release it.
    auto self = shared_from_this();
    auto d = delegate();
    if (d && !d->shouldSelectItem(*this, indexPath)) return false;
    std::vector<IndexPath> dropped;
    // Gathered first because deselectItem erases from selected_, which would break iterating it
    // directly.
    if (!multiple_)
        for (auto& p : selected_)
            if (p != indexPath) dropped.push_back(p);
    for (auto& p : dropped) deselectItem(p, false);
    // Every didDeselectItem is sent before the didSelectItem for the new item.
    if (d)
        for (auto& p : dropped) d->didDeselectItem(*this, p);
    if (auto cell = cellForItem(indexPath)) cell->setSelected(true);
    if (std::find(selected_.begin(), selected_.end(), indexPath) == selected_.end()) selected_.push_back(indexPath);
    if (d) d->didSelectItem(*this, indexPath);
    return true;
}

std::shared_ptr<CollectionView> CollectionViewController::collectionView() {
    // view() is called to have the view loaded, since collection_ is set only in loadView.
    view();
    return collection_;
}

void CollectionViewController::loadView() {
    collection_ = std::make_shared<CollectionView>();
    // The new collection is not loaded yet, so setting the layout and data source here only stores
    // them.
    collection_->setCollectionViewLayout(layout_);
    setView(collection_);
    // Both roles are held weakly by the collection, so the controller must be owned elsewhere to
    // keep answering.
    auto self = std::dynamic_pointer_cast<CollectionViewController>(shared_from_this());
    collection_->setDataSource(self);
    collection_->setDelegate(self);
}

}  // namespace platform
