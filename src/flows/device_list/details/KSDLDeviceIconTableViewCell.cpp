/*
 * Builds the icon row's views and fills them for a carousel. The constructor adds a key label and
 * a collection view whose items are icon collection cells. The configurator hands the carousel to
 * that collection as data source and delegate, reloads it, and selects the carousel's selected
 * item on a later turn of the main queue. The cell holds the collection only weakly, and the
 * content view's subviews keep it alive.
 */
#include "flows/device_list/details/KSDLDeviceIconTableViewCell.h"

#include "flows/change_icon/KSDLIconCollectionViewCell.h"
#include "platform/foundation/DispatchQueue.h"
#include "services/KSDeviceIconsCache.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

KSDLDeviceIconTableViewCell::KSDLDeviceIconTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier), keyLabel(std::make_shared<platform::Label>()) {
    contentView()->addSubview(keyLabel);
    auto collection = std::make_shared<platform::CollectionView>();
    collection->registerCell(KSDLIconCollectionViewCell::kReuseIdentifier,
                             [] { return std::make_shared<KSDLIconCollectionViewCell>(); });
    contentView()->addSubview(collection);
    // Weak, so the cell itself never keeps the collection alive; collectionView() returns null
    // once the view tree has let go of it.
    collectionView_ = collection;
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void KSDLDeviceIconTableViewCellConfigurator::configureCell(
    const std::shared_ptr<platform::TableViewCell>& cell,
    const std::shared_ptr<KSDLDeviceIconsCarouselViewModel>& viewModel, bool scrollToIcon) {
    auto iconCell = std::dynamic_pointer_cast<KSDLDeviceIconTableViewCell>(cell);
    if (!iconCell) return;
    iconCell->keyLabel->setText(KSCommonViewControllersFactory::localizedString("deviceDetailsInformationLabelIcon"));
    auto collection = iconCell->collectionView();
    if (!collection) return;
    collection->setDataSource(viewModel);
    collection->setDelegate(viewModel);
    collection->reloadData();
    // If there is no carousel, or the carousel has no matching icon, the code stops after the
    // reload and nothing is selected.
    if (!viewModel || viewModel->selectedIndex == KSDeviceIconsCache::kNotFound) return;
    const auto index = static_cast<std::int64_t>(viewModel->selectedIndex);
    std::weak_ptr<platform::CollectionView> weakCollection = collection;
    // This runs after configureCell has returned. The weak capture skips the selection if the
    // collection is gone by then.
    platform::DispatchQueue::main()->async([weakCollection, index, scrollToIcon] {
        auto collection = weakCollection.lock();
        if (!collection) return;
        collection->selectItem(platform::IndexPath::forItem(index, 0), false,
                               scrollToIcon ? platform::CollectionViewScrollPosition::CenteredHorizontally
                                            : platform::CollectionViewScrollPosition::None);
    });
}

}  // namespace kestrune
