#pragma once
// The icon row of the older device details ("iconCell"): a key label above a horizontal carousel of every
// device icon, and its class-method configurator.
//
//   KSDLDeviceIconTableViewCellConfigurator::configureCell(cell, carousel, /*scrollToIcon*/ true);
//   // next turn of the main queue: the carousel's selected item is selected, centred horizontally
//
// Traps:
// - The configurator does nothing for a cell of another class.
// - The selection is made on the next turn of the main queue (after the table has laid the row out), without
//   animation; without scrollToIcon it does not scroll. Nothing is selected for KSDeviceIconsCache::kNotFound.
// - The carousel becomes the collection's data source and delegate, both held weakly: keep the carousel.
#include <memory>

#include "flows/device_list/details/KSDLDeviceIconsCarouselViewModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "ui/KSTableViewCellWithSeparators.h"

namespace kestrune {

class KSDLDeviceIconTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "iconCell";
    KSDLDeviceIconTableViewCell();

    std::shared_ptr<platform::Label> keyLabel;
    /// Held by the cell's view tree.
    std::shared_ptr<platform::CollectionView> collectionView() const { return collectionView_.lock(); }

private:
    std::weak_ptr<platform::CollectionView> collectionView_;
};

class KSDLDeviceIconTableViewCellConfigurator {
public:
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                              const std::shared_ptr<KSDLDeviceIconsCarouselViewModel>& viewModel, bool scrollToIcon);
};

}  // namespace kestrune
