#pragma once
// The icon carousel of the older device details: one item per device-type key of the icons cache (in the
// cache's order, reuse identifier "deviceIcon"), the current type's item selected. A press on another item
// selects it in the collection and reports the choice; storing it on the gateway is the owner's job.
//
//   auto carousel = std::make_shared<KSDLDeviceIconsCarouselViewModel>("laptop", services->deviceIconsCache());
//   carousel->onDeviceIconDidSelect = [weakModel] { ... read carousel->selectedIndex, save ... };
//   collection->setDataSource(carousel);   // and setDelegate(carousel): a tap on an item is a press
//   carousel->setCurrentDeviceType("printer");   // recomputes selectedIndex
//
// Traps:
// - selectedIndex is the cache's index of the current key, else of the default key ("computer"), else
//   KSDeviceIconsCache::kNotFound (no icons cache).
// - A press on the item already selected does nothing.
// - The collection holds the carousel weakly: its owner keeps it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.h"

namespace kestrune {

class KSDeviceIconsCache;

class KSDLDeviceIconsCarouselViewModel : public platform::CollectionViewDataSource,
                                         public platform::CollectionViewDelegate,
                                         public std::enable_shared_from_this<KSDLDeviceIconsCarouselViewModel> {
public:
    KSDLDeviceIconsCarouselViewModel(std::optional<std::string> currentDeviceType,
                                     std::shared_ptr<KSDeviceIconsCache> iconsCache);

    const std::optional<std::string>& currentDeviceType() const { return currentDeviceType_; }
    /// Sets the key and recomputes the selected index.
    void setCurrentDeviceType(std::optional<std::string> deviceType);
    void updateSelectedIndexForCurrentDeviceType();
    const std::shared_ptr<KSDeviceIconsCache>& iconsCache() const { return iconsCache_; }

    /// A press on the item at `index` (the item's button, or a tap on the item).
    void itemDidPress(platform::CollectionView& collection, std::int64_t index);

    // --- data source and delegate ---
    std::int64_t numberOfItems(platform::CollectionView&, std::int64_t section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItem(platform::CollectionView& collection,
                                                              const platform::IndexPath& indexPath) override;
    void didSelectItem(platform::CollectionView& collection, const platform::IndexPath& indexPath) override;

    std::uint64_t selectedIndex;
    std::function<void()> onDeviceIconDidSelect;

private:
    std::optional<std::string> currentDeviceType_;
    const std::shared_ptr<KSDeviceIconsCache> iconsCache_;
};

}  // namespace kestrune
