#pragma once
// The one details table screen: draws whatever KSDeviceDetailsViewModelProtocol it is given, reloads in full
// or animates section changes when the model asks, forwards appearance to the model, reports the model's
// analytics state once it has appeared, and offers Copy on the rows the model allows.
//
//   auto screen = KSDeviceDetailsScreens::deviceDetailsViewController();
//   screen->viewModel = model;                      // before the view loads
//   ks_addChildViewController(container, screen);
//
// Headers are KSTopologyDetailsHeaderView views of 56 pt; a section without a title has no visible header;
// only the last section has a 32 pt footer.
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSDeviceDetailsViewModelProtocol.h"
#include "platform/ui/TableView.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSDeviceDetailsViewController : public platform::TableViewController, public KSAnalyticsProvider {
public:
    static constexpr double kLastSectionFooterHeight = 32.0;

    KSDeviceDetailsViewController() : platform::TableViewController(platform::TableViewStyle::Grouped) {
        setDebugName("KSDeviceDetailsViewController");
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> analyticsState() const override;

    // --- table ---
    std::int64_t numberOfSections(platform::TableView&) override;
    std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&, const platform::IndexPath&) override;
    std::optional<double> heightForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<double> heightForFooter(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<platform::IndexPath> willSelectRow(platform::TableView&, const platform::IndexPath&) override;
    void didSelectRow(platform::TableView&, const platform::IndexPath&) override;
    bool shouldShowMenuForRow(platform::TableView&, const platform::IndexPath&) override;
    bool canPerformAction(platform::TableView&, platform::EditAction, const platform::IndexPath&) override;
    void performAction(platform::TableView&, platform::EditAction, const platform::IndexPath&) override;

    /// Inserts, then deletes, in one batch; nothing for two empty sets.
    void applySectionChanges(const platform::IndexSet& inserted, const platform::IndexSet& deleted);

    std::shared_ptr<KSDeviceDetailsViewModelProtocol> viewModel;
};

}  // namespace kestrune
