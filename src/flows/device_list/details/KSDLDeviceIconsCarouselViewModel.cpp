/*
 * Serves the icon carousel. The selected index follows the current device-type key through the
 * icons cache, and each item shows the cache's icon at its own index. A press, whether from the
 * item's button or a tap on the item, goes through itemDidPress. That method moves the selection
 * in the collection and its visible cells and then calls onDeviceIconDidSelect. Nothing is sent to
 * the gateway from here.
 */
#include "flows/device_list/details/KSDLDeviceIconsCarouselViewModel.h"

#include "flows/change_icon/KSDLIconCollectionViewCell.h"
#include "services/KSDeviceIconsCache.h"

namespace kestrune {

KSDLDeviceIconsCarouselViewModel::KSDLDeviceIconsCarouselViewModel(std::optional<std::string> currentDeviceType,
                                                                   std::shared_ptr<KSDeviceIconsCache> iconsCache)
    : selectedIndex(KSDeviceIconsCache::kNotFound), currentDeviceType_(std::move(currentDeviceType)),
      iconsCache_(std::move(iconsCache)) {
    // The selection is computed at once, so the first cellForItem already marks the right item.
    updateSelectedIndexForCurrentDeviceType();
}

void KSDLDeviceIconsCarouselViewModel::setCurrentDeviceType(std::optional<std::string> deviceType) {
    currentDeviceType_ = std::move(deviceType);
    updateSelectedIndexForCurrentDeviceType();
}

void KSDLDeviceIconsCarouselViewModel::updateSelectedIndexForCurrentDeviceType() {
    // Without a cache, numberOfItems also gives 0, so the carousel is empty and nothing can be
    // selected.
    if (!iconsCache_) {
        selectedIndex = KSDeviceIconsCache::kNotFound;
        return;
    }
    auto index = iconsCache_->deviceIndexForDeviceType(currentDeviceType_);
    // An unknown or missing key falls back to the default type's index. If that type is missing
    // too, kNotFound stays.
    if (index == KSDeviceIconsCache::kNotFound) {
        index = iconsCache_->deviceIndexForDeviceType(std::string(kKSDeviceIconDefaultType));
    }
    selectedIndex = index;
}

std::int64_t KSDLDeviceIconsCarouselViewModel::numberOfItems(platform::CollectionView&, std::int64_t section) {
    // Only section 0 has items, one per device-type key in the cache's order.
    if (section != 0 || !iconsCache_) return 0;
    return static_cast<std::int64_t>(iconsCache_->deviceTypes().size());
}

std::shared_ptr<platform::CollectionViewCell> KSDLDeviceIconsCarouselViewModel::cellForItem(
    platform::CollectionView& collection, const platform::IndexPath& indexPath) {
    auto cell = collection.dequeueReusableCell(KSDLIconCollectionViewCell::kReuseIdentifier, indexPath);
    auto icon = std::dynamic_pointer_cast<KSDLIconCollectionViewCell>(cell);
    // A cell of another class, or a missing cache, returns the cell as dequeued, with no icon and
    // no press handler.
    if (!icon || !iconsCache_) return cell;
    const auto index = static_cast<std::uint64_t>(indexPath.item());
    icon->setIconImage(iconsCache_->iconForDeviceTypeWithIndex(index));
    icon->deviceIconButton->setAccessibilityIdentifier(iconsCache_->deviceTypeByIndex(index).value_or(""));
    // Reused cells get their selected state set again here, because selectedIndex may have changed
    // since the cell was last shown.
    icon->setSelected(index == selectedIndex);
    std::weak_ptr<KSDLDeviceIconsCarouselViewModel> weakSelf = shared_from_this();
    std::weak_ptr<platform::CollectionView> weakCollection =
        std::static_pointer_cast<platform::CollectionView>(collection.shared_from_this());
    const auto item = indexPath.item();
    // Each configuration replaces the handler of a reused cell. The carousel and collection are
    // captured weakly, so the cell keeps neither alive.
    icon->onCellDidPress = [weakSelf, weakCollection, item] {
        auto self = weakSelf.lock();
        auto collection = weakCollection.lock();
        if (self && collection) self->itemDidPress(*collection, item);
    };
    return cell;
}

void KSDLDeviceIconsCarouselViewModel::didSelectItem(platform::CollectionView& collection,
                                                     const platform::IndexPath& indexPath) {
    itemDidPress(collection, indexPath.item());
}

void KSDLDeviceIconsCarouselViewModel::itemDidPress(platform::CollectionView& collection, std::int64_t index) {
    // Negative indices and a press on the already selected item return early, so the callback
    // fires only on a real change.
    if (index < 0 || static_cast<std::uint64_t>(index) == selectedIndex) return;
    selectedIndex = static_cast<std::uint64_t>(index);
    collection.selectItem(platform::IndexPath::forItem(index, 0), false, platform::CollectionViewScrollPosition::None);
    // Every visible cell is cleared first, so only the pressed cell shows as selected. Off-screen
    // cells get their state from cellForItem when they scroll in.
    for (const auto& cell : collection.visibleCells()) cell->setSelected(false);
    if (auto cell = collection.cellForItem(platform::IndexPath::forItem(index, 0))) cell->setSelected(true);
    if (onDeviceIconDidSelect) {
        // The callback is copied before the call, so it can reset onDeviceIconDidSelect while it
        // runs without destroying itself.
        auto callback = onDeviceIconDidSelect;
        callback();
    }
}

}  // namespace kestrune
