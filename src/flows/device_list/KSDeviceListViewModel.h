#pragma once
// The model of the device list screen: owns the current KSDeviceListOverview and the table model built from it,
// keeps the grouping in the user defaults, rebuilds the overview on its own serial queue for each search text,
// and refreshes itself silently (topology, storage, application switch, handsets) 5 s after it was last
// applied, while its screen is shown.
//
//   auto model = KSDeviceListViewModel::make(topology, usbDevices, handsets, KSDeviceListApplicationSwitchResultOn,
//                                            services);            // first overview built here, on this thread
//   model->onModelDidChange = [weakScreen] { ... reload the table ... };
//   model->setListVisible(true);  model->scheduleRefreshingOfDeviceList();   // the screen's will-appear
//   model->applyFilterString("lap");                                           // built off the main thread
//   model->setGroupingType(KSDeviceListViewGroupingNetworkDevice);             // stored, table rebuilt
//
// Traps:
// - Main thread only, apart from the overview builds, which read only their captured inputs.
// - The refresh timer is armed only while the list is visible (setListVisible); a build that lands while the
//   list is hidden arms nothing.
// - A topology failure during a silent refresh calls deviceListErrorHandler once and arms no timer.
// - The model works for the flow it was made in (KSFlowScope::current() when made): the timer, the refresh's
//   answers and the builds' landings are bound to the model (held weakly) and run entered in that flow, and not
//   at all once it has ended, whichever flow is current when they are armed (the list appears again, in the
//   ending flow's scope, when a flow launched over it ends).
// - After endFlow() no refresh starts and no timer is armed (a build still running only fills the table): the
//   timer and the refresh's answers are bound to the model's flow token too, which endFlow() cancels.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "flows/device_list/KSConnectedDeviceTableViewCellConfigurator.h"
#include "flows/shared/KSOwnFlowScope.h"
#include "flows/device_list/KSDeviceListOverview.h"
#include "gateway/KSCancelToken.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/Timer.h"
#include "ui/KSTableModel.h"

namespace kestrune {

class KSDeviceListViewModel : public std::enable_shared_from_this<KSDeviceListViewModel> {
public:
    /// The silent refresh comes this long after the last applied overview.
    static constexpr double kRefreshInterval = 5.0;

    static std::shared_ptr<KSDeviceListViewModel> make(std::shared_ptr<KSTopologyOverview> overview,
                                                       std::optional<KSUSBDeviceList> usbDevices,
                                                       std::optional<KSHandsetInformationList> handsets,
                                                       KSDeviceListApplicationSwitchResult applicationSwitchResult,
                                                       std::shared_ptr<KSServicesProvider> services);
    /// Use make(); public for make_shared.
    KSDeviceListViewModel(std::shared_ptr<KSTopologyOverview> overview, std::optional<KSUSBDeviceList> usbDevices,
                          std::optional<KSHandsetInformationList> handsets,
                          KSDeviceListApplicationSwitchResult applicationSwitchResult,
                          std::shared_ptr<KSServicesProvider> services);
    ~KSDeviceListViewModel();

    const std::shared_ptr<KSServicesProvider> services;
    std::function<void()> deviceListErrorHandler;
    std::function<void(const std::shared_ptr<KSDeviceListItem>&)> onShowDeviceDetailsHandler;
    std::function<void()> onModelDidChange;

    KSDeviceListViewGrouping groupingType() const { return groupingType_; }
    /// A new value is stored, persisted, the table refilled and onModelDidChange called; an equal one does nothing.
    void setGroupingType(KSDeviceListViewGrouping grouping);
    /// A new text (null and "" differ) builds a new overview off the main thread; an equal one does nothing.
    void applyFilterString(const std::optional<std::string>& filterString);
    const std::optional<std::string>& filterString() const { return filterString_; }
    bool activeFilter() const { return filterString_ && !filterString_->empty(); }

    void refreshDeviceList();
    void scheduleRefreshingOfDeviceList();
    void cancelRefreshingOfDeviceList();
    /// Set by the screen between its will-appear and will-disappear; the timer is armed only while true.
    void setListVisible(bool visible);
    /// The flow is over: the timer and the running step stop, and nothing refreshes again.
    void endFlow();
    bool isRefreshScheduled() const;

    const std::shared_ptr<KSDeviceListOverview>& deviceListOverview() const { return deviceListOverview_; }
    const KSTableModel& tableModel() const { return tableModel_; }

    // --- for the screen ---
    std::int64_t numberOfSections() const { return tableModel_.numberOfSections(); }
    std::int64_t numberOfRowsInSection(std::int64_t section) const { return tableModel_.numberOfRowsInSection(section); }
    bool isLastSection(std::int64_t section) const { return tableModel_.isLastSectionWithIndex(section); }
    std::optional<std::string> titleForSection(std::int64_t section) const;
    std::shared_ptr<KSDeviceListItem> itemForIndexPath(const platform::IndexPath& indexPath) const;
    std::optional<std::string> reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) const;
    /// -1 (the platform's automatic height) for message rows, 0 (the table's height) for the others.
    double heightForRowAtIndexPath(const platform::IndexPath& indexPath) const;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath);
    const std::shared_ptr<KSConnectedDeviceTableViewCellConfigurator>& deviceCellConfigurator();

    /// Drops the builds that have not started and queues one that makes the overview of these results under
    /// `filter` off the main thread; it is applied on the main queue (table filled, onModelDidChange, timer).
    void buildDeviceListOverviewWithTopologyOverview(std::shared_ptr<KSTopologyOverview> overview,
                                                     std::optional<KSUSBDeviceList> usbDevices,
                                                     std::optional<KSHandsetInformationList> handsets,
                                                     KSDeviceListApplicationSwitchResult applicationSwitch,
                                                     std::optional<std::string> filter);
    void refreshTableModel();

    /// The platform's automatic row height.
    static constexpr double kAutomaticDimension = -1.0;

private:
    /// `fn` (taking the model first) bound to the model, `token` (optional) and the model's flow, entered in it.
    template <class Fn>
    auto boundToFlow(std::shared_ptr<const KSCancelableOperationProtocol> token, Fn fn) {
        return ownFlow_.bind(weak_from_this(), std::move(token), std::move(fn));
    }
    void requestUSBDevicesWithTopologyOverview(std::shared_ptr<KSTopologyOverview> overview);
    void requestApplicationSwitchWithTopologyOverview(std::shared_ptr<KSTopologyOverview> overview,
                                                      std::optional<KSUSBDeviceList> usbDevices);
    void requestHandsetsWithTopologyOverview(std::shared_ptr<KSTopologyOverview> overview,
                                             std::optional<KSUSBDeviceList> usbDevices,
                                             KSDeviceListApplicationSwitchResult applicationSwitch);
    void cancelOperation();
    void invalidateTimer();
    const KSDeviceListItemList* listForSection(const KSTableModelSection& section) const;
    bool usbSupported() const;

    KSDeviceListViewGrouping groupingType_ = KSDeviceListViewGroupingConnectionType;
    KSTableModel tableModel_;
    std::shared_ptr<KSDeviceListOverview> deviceListOverview_;
    std::shared_ptr<platform::Timer> refreshTimer_;
    std::weak_ptr<KSCancelableOperationProtocol> operationToken_;
    std::optional<std::string> filterString_;
    platform::OperationQueue operationQueue_;
    std::shared_ptr<KSConnectedDeviceTableViewCellConfigurator> deviceCellConfigurator_;
    bool listVisible_ = false;
    // The flow this model works for, whatever flow is current when the list appears.
    const KSOwnFlowScope ownFlow_;
    // The model's work for its flow: cancelled when the flow ends.
    const std::shared_ptr<KSCancelToken> flow_ = std::make_shared<KSCancelToken>();
};

}  // namespace kestrune
