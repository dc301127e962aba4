/*
 * Drives the icon grid screen from its viewModel: the item count, each cell's image, accessibility
 * identifier and selection mark all come from the model, and taps reach cellDidPress whether they
 * land on a cell's button or select the item. cellDidPress reports an analytics action, hands the
 * index to the model, then reloads the grid so the mark follows the model's selectedIndex. The
 * model's onModelDidChange also reloads the grid, but it is hooked only in viewDidLoad, so
 * viewModel must be set before the view loads. Every callback holds the controller weakly.
 */
#include "flows/change_icon/KSDLChangeIconViewController.h"

#include "flows/change_icon/KSColoredSectionsCollectionViewFlowLayout.h"
#include "flows/change_icon/KSDLIconCollectionViewCell.h"
#include "services/KSDeviceIconsCache.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

const platform::CollectionViewFlowLayout::Settings KSDLChangeIconViewController::kGridLayoutSettings{
    platform::Size{64, 64}, 16, 16, platform::EdgeInsets{0, 16, 0, 16}};

// The base controller gets the colored-sections layout built from kGridLayoutSettings, so the
// layout is in place before any view exists.
KSDLChangeIconViewController::KSDLChangeIconViewController()
    : platform::CollectionViewController(
          std::make_shared<KSColoredSectionsCollectionViewFlowLayout>(kGridLayoutSettings)) {
    setDebugName("KSDLChangeIconViewController");
}

void KSDLChangeIconViewController::loadView() {
    platform::CollectionViewController::loadView();
    // The fixed 375 x 667 pt frame is set only when the base actually created a view.
    if (auto collection = viewIfLoaded()) collection->setFrame(platform::Rect{0, 0, 375, 667});
}

void KSDLChangeIconViewController::viewDidLoad() {
    setTitle(KSCommonViewControllersFactory::localizedString("deviceDetailsChangeIconVCTitle"));
    // shared_from_this needs the controller to be owned by a shared_ptr already, as the storyboard
    // maker does; the weak copy keeps the button and model callbacks from holding the controller
    // alive.
    std::weak_ptr<KSDLChangeIconViewController> weakSelf =
        std::static_pointer_cast<KSDLChangeIconViewController>(shared_from_this());
    backBarButtonItem_ = KSBarButtonItem::make();
    backBarButtonItem_->setTitle(KSCommonViewControllersFactory::localizedString("txtBack"));
    backBarButtonItem_->setAction([weakSelf](platform::BarButtonItem&) {
        auto self = weakSelf.lock();
        if (self && self->viewModel) self->viewModel->backButtonDidPress();
    });
    // The system back button is hidden so Back goes through the model, which ignores it while a
    // save runs.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(backBarButtonItem_);
    collectionView()->registerCell(KSDLIconCollectionViewCell::kReuseIdentifier,
                                   [] { return std::make_shared<KSDLIconCollectionViewCell>(); });
    // Without a model at this point, a later resetSelectedIcon changes selectedIndex but never
    // reloads the grid.
    if (viewModel) {
        viewModel->onModelDidChange = [weakSelf] {
            if (auto self = weakSelf.lock()) self->collectionView()->reloadData();
        };
    }
}

void KSDLChangeIconViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

std::int64_t KSDLChangeIconViewController::numberOfItems(platform::CollectionView&, std::int64_t) {
    // With no model the grid is empty; the section argument is ignored because the grid has a
    // single section.
    return viewModel ? viewModel->numberOfIcons() : 0;
}

std::shared_ptr<platform::CollectionViewCell> KSDLChangeIconViewController::cellForItem(
    platform::CollectionView& collection, const platform::IndexPath& indexPath) {
    auto cell = collection.dequeueReusableCell(KSDLIconCollectionViewCell::kReuseIdentifier, indexPath);
    auto icon = std::dynamic_pointer_cast<KSDLIconCollectionViewCell>(cell);
    // A cell of another class, or a missing model, is returned unfilled.
    if (!icon || !viewModel) return cell;
    icon->setIconImage(viewModel->iconForIndexPath(indexPath));
    if (auto cache = viewModel->iconsCache()) {
        // The identifier is the type key at this index, or empty when the cache has no key there.
        icon->deviceIconButton->setAccessibilityIdentifier(
            cache->deviceTypeByIndex(static_cast<std::uint64_t>(indexPath.item())).value_or(""));
    }
    // The mark comes from the model each time, so reloadData moves it from the old icon to the new
    // one.
    icon->setSelected(indexPath.item() == viewModel->selectedIndex);
    std::weak_ptr<KSDLChangeIconViewController> weakSelf =
        std::static_pointer_cast<KSDLChangeIconViewController>(shared_from_this());
    const auto row = indexPath.item();
    // The row is captured by value; prepareForReuse clears the previous closure before this one
    // replaces it.
    icon->onCellDidPress = [weakSelf, row] {
        if (auto self = weakSelf.lock()) self->cellDidPress(row);
    };
    return cell;
}

bool KSDLChangeIconViewController::shouldSelectItem(platform::CollectionView&, const platform::IndexPath&) {
    // No item can be selected while the model saves.
    return viewModel && !viewModel->isSaving();
}

void KSDLChangeIconViewController::didSelectItem(platform::CollectionView&, const platform::IndexPath& indexPath) {
    // A tap on the item acts as a tap on its button.
    cellDidPress(indexPath.item());
}

void KSDLChangeIconViewController::cellDidPress(std::int64_t row) {
    // A tap on the already selected icon does nothing: with selectedIndex 2, a tap on row 2 sends
    // no analytics and starts no save.
    if (!viewModel || viewModel->isSaving() || row == viewModel->selectedIndex) return;
    const auto indexPath = platform::IndexPath::forItem(row, 0);
    const auto name = viewModel->analyticsIconNameForIndexPath(indexPath);
    // Analytics is reported only for a non-empty name.
    if (name && !name->empty()) KSAnalytics::sharedInstance()->reportAction(name, analyticsState());
    viewModel->selectIconAtIndexPath(indexPath);
    // The visible cell is marked at once; the reload that follows redraws every cell from
    // selectedIndex and clears the old mark.
    if (auto cell = collectionView()->cellForItem(indexPath)) cell->setSelected(true);
    collectionView()->reloadData();
}

}  // namespace kestrune
