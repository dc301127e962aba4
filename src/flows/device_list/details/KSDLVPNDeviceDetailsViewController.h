#pragma once
// The older VPN client details screen ("vpnDeviceDetails" of the storyboard "DeviceList"): one section
// "Information" with the user name (row 0) and the public address (row 1); Copy on every row copies its
// value; the Back item calls the model's onBackDidPress.
//
//   auto screen = KSDLViewControllersFactory::vpnDeviceDetailsViewController();
//   screen->viewModel = std::make_shared<KSDLVPNDeviceDetailsViewModel>(vpnNode);   // before the view loads
//   ks_addChildViewController(container, screen, true);
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSDLVPNDeviceDetailsViewModel.h"
#include "platform/ui/TableView.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"
#include "ui/KSTableModel.h"

namespace kestrune {

enum KSDLVPNDeviceDetailsCellId : std::int64_t {
    KSDLVPNDeviceDetailsCellIdUsername = 0,
    KSDLVPNDeviceDetailsCellIdIPv4 = 1,
};

class KSDLVPNDeviceDetailsViewController : public platform::TableViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "DeviceList/DeviceDetails";
    static constexpr double kLastSectionFooterHeight = 32.0;

    KSDLVPNDeviceDetailsViewController() : platform::TableViewController(platform::TableViewStyle::Grouped) {
        setDebugName("KSDLVPNDeviceDetailsViewController");
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    std::int64_t numberOfSections(platform::TableView&) override { return tableModel.numberOfSections(); }
    std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override {
        return tableModel.numberOfRowsInSection(section);
    }
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&, const platform::IndexPath&) override;
    std::optional<double> heightForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<double> heightForFooter(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<platform::IndexPath> willSelectRow(platform::TableView&, const platform::IndexPath&) override {
        return std::nullopt;
    }
    bool shouldShowMenuForRow(platform::TableView&, const platform::IndexPath&) override { return true; }
    bool canPerformAction(platform::TableView&, platform::EditAction action, const platform::IndexPath&) override {
        return action == platform::EditAction::Copy;
    }
    void performAction(platform::TableView&, platform::EditAction, const platform::IndexPath&) override;

    /// The value row `indexPath` shows.
    std::string valueForIndexPath(const platform::IndexPath& indexPath) const;

    std::shared_ptr<KSDLVPNDeviceDetailsViewModel> viewModel;
    KSTableModel tableModel;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_; }

private:
    std::shared_ptr<KSBarButtonItem> backBarButtonItem_;
};

}  // namespace kestrune
