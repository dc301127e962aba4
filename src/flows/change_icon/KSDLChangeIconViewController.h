#pragma once
// The icon grid screen: one section with every icon of the cache, the model's selected one marked. A tap on
// another icon reports its analytics word, then hands the choice to the model (which stores it at once). The
// grid is laid out by KSColoredSectionsCollectionViewFlowLayout (made from the scene's settings,
// kGridLayoutSettings), so the section's white band and its two separator lines lie behind the icons.
//
//   auto screen = KSDLChangeIconViewCoordinator::changeIconViewController();
//   screen->viewModel = model;   // before the view loads
//
// Trap: taps are ignored while the model saves a change (the grid takes no second tap).
#include <memory>
#include <optional>
#include <string>

#include "flows/change_icon/KSDLChangeIconViewModel.h"
#include "platform/ui/CollectionView.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSDLChangeIconViewController : public platform::CollectionViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "DeviceList/DeviceDetails/ChangeIcon";

    /// The scene's grid: 64 pt icons, 16 pt apart, 16 pt from the sides.
    static const platform::CollectionViewFlowLayout::Settings kGridLayoutSettings;

    KSDLChangeIconViewController();
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    std::int64_t numberOfItems(platform::CollectionView&, std::int64_t) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItem(platform::CollectionView&, const platform::IndexPath&) override;
    bool shouldSelectItem(platform::CollectionView&, const platform::IndexPath&) override;
    void didSelectItem(platform::CollectionView&, const platform::IndexPath&) override;
    void cellDidPress(std::int64_t row);

    std::shared_ptr<KSDLChangeIconViewModel> viewModel;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_; }

private:
    std::shared_ptr<KSBarButtonItem> backBarButtonItem_;
};

}  // namespace kestrune
