/*
 * Keeps the device list's current KSDeviceListOverview and turns it into a KSTableModel of section
 * and cell ids for the chosen grouping; the screen's table questions (titles, items, identifiers,
 * heights, cell setup) are answered from those two. Overviews are built on a one-at-a-time
 * background queue and land on the main queue, where they replace the current one, refresh the
 * table model, call onModelDidChange and reschedule the timer. The timer starts the silent refresh
 * chain: topology, storage devices, application switch, handsets, each step passing its results
 * on. Only a topology failure stops the chain; later failures go on with null or Failed.
 */
#include "flows/device_list/KSDeviceListViewModel.h"

#include "flows/device_list/KSConnectedDevicePlaceholderTableViewCell.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "services/KSApplicationSwitchRequester.h"
#include "services/KSHandsetsDiscoverer.h"
#include "services/KSTopologyDiscoverer.h"
#include "services/KSUSBDevicesDiscoverer.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

std::shared_ptr<KSDeviceListViewModel> KSDeviceListViewModel::make(
    std::shared_ptr<KSTopologyOverview> overview, std::optional<KSUSBDeviceList> usbDevices,
    std::optional<KSHandsetInformationList> handsets, KSDeviceListApplicationSwitchResult applicationSwitchResult,
    std::shared_ptr<KSServicesProvider> services) {
    return std::make_shared<KSDeviceListViewModel>(std::move(overview), std::move(usbDevices), std::move(handsets),
                                                   applicationSwitchResult, std::move(services));
}

KSDeviceListViewModel::KSDeviceListViewModel(std::shared_ptr<KSTopologyOverview> overview,
                                             std::optional<KSUSBDeviceList> usbDevices,
                                             std::optional<KSHandsetInformationList> handsets,
                                             KSDeviceListApplicationSwitchResult applicationSwitchResult,
                                             std::shared_ptr<KSServicesProvider> services)
    : services(std::move(services)) {
    // A missing key reads as 0. A negative or out-of-range stored value (say 7) falls back to the
    // connection-type grouping instead of being cast into the enum.
    const std::int64_t stored = platform::UserDefaults::standard().integerForKey(kKSDeviceListGroupingDefaultsKey);
    groupingType_ = stored >= 0 && KSDeviceListViewGroupingValueIsValid(static_cast<std::uint64_t>(stored))
                        ? static_cast<KSDeviceListViewGrouping>(stored)
                        : KSDeviceListViewGroupingConnectionType;
    operationQueue_.setName("com.quillon.kestrune.deviceListOverview");
    // One operation at a time keeps builds serial, so a newer build never lands before an older
    // one that is still running.
    operationQueue_.setMaxConcurrentOperationCount(1);
    // The first overview is built synchronously and without a filter, so the table model exists
    // before the screen asks for anything.
    deviceListOverview_ = std::make_shared<KSDeviceListOverview>(std::move(overview), std::move(usbDevices),
                                                                 std::move(handsets), applicationSwitchResult);
    refreshTableModel();
}

KSDeviceListViewModel::~KSDeviceListViewModel() {
    // Stops the pending timer and cancels the discovery whose token is held, so neither starts
    // more work for this model.
    invalidateTimer();
    cancelOperation();
}

// --- grouping and search ---

void KSDeviceListViewModel::setGroupingType(KSDeviceListViewGrouping grouping) {
    // An unchanged grouping writes nothing and does not reload.
    if (grouping == groupingType_) return;
    groupingType_ = grouping;
    auto& defaults = platform::UserDefaults::standard();
    // The value is stored and synchronized at once; it is what the constructor of the next model
    // reads back.
    defaults.setInteger(static_cast<std::int64_t>(grouping), kKSDeviceListGroupingDefaultsKey);
    defaults.synchronize();
    // Regrouping needs no rebuild: the same overview is only laid out into a different table
    // model.
    refreshTableModel();
    if (onModelDidChange) onModelDidChange();
}

void KSDeviceListViewModel::applyFilterString(const std::optional<std::string>& filterString) {
    // Equal text, or two nullopts, returns early, so repeated search updates with the same text
    // queue no builds.
    if (filterString == filterString_) return;
    filterString_ = filterString;
    // Rebuilds from the current overview's own inputs with only the filter changed; the old
    // overview stays shown until the new one lands.
    const auto& current = *deviceListOverview_;
    buildDeviceListOverviewWithTopologyOverview(current.topologyOverview(), current.usbDevices(), current.handsets(),
                                                current.applicationSwitchResult(), filterString_);
}

void KSDeviceListViewModel::buildDeviceListOverviewWithTopologyOverview(
    std::shared_ptr<KSTopologyOverview> overview, std::optional<KSUSBDeviceList> usbDevices,
    std::optional<KSHandsetInformationList> handsets, KSDeviceListApplicationSwitchResult applicationSwitch,
    std::optional<std::string> filter) {
    // Builds that have not started are dropped; a running one still lands before the new one (one at a time). A
    // build lands while the model lives and its flow has not ended, also after endFlow(): it only fills the table.
    operationQueue_.cancelAllOperations();
    auto land =
        boundToFlow(nullptr, [](KSDeviceListViewModel& self, const std::shared_ptr<KSDeviceListOverview>& built) {
            // The overview is replaced before refreshTableModel, because the table model and every
            // row lookup read deviceListOverview_.
            self.deviceListOverview_ = built;
            self.refreshTableModel();
            if (self.onModelDidChange) self.onModelDidChange();
            // A landed build is what starts the next refresh countdown. refreshDeviceList
            // invalidates the timer first, so refreshes follow one another instead of overlapping.
            self.scheduleRefreshingOfDeviceList();
        });
    // The inputs are moved into the job, so it reads nothing of the model on the background
    // thread; only land touches the model, and it does so on the main queue.
    operationQueue_.addOperationWithBlock([land, overview = std::move(overview), usbDevices = std::move(usbDevices),
                                           handsets = std::move(handsets), applicationSwitch,
                                           filter = std::move(filter)]() mutable {
        auto built = std::make_shared<KSDeviceListOverview>(std::move(overview), std::move(usbDevices),
                                                            std::move(handsets), applicationSwitch, std::move(filter));
        // The result is handed to the main queue, where land decides whether the model still takes
        // it.
        platform::DispatchQueue::main()->async([land, built] { land(built); });
    });
}

// --- silent refresh ---

void KSDeviceListViewModel::setListVisible(bool visible) { listVisible_ = visible; }

bool KSDeviceListViewModel::isRefreshScheduled() const { return refreshTimer_ && refreshTimer_->isValid(); }

void KSDeviceListViewModel::scheduleRefreshingOfDeviceList() {
    // Any earlier timer is dropped first, so at most one is pending. Nothing is scheduled while
    // the list is hidden or after the flow has ended.
    invalidateTimer();
    if (!listVisible_ || flow_->isCancelled()) return;
    // The refresh belongs to this model's flow, also when the list appears again as another flow's end pops back.
    refreshTimer_ = platform::Timer::scheduledTimer(
        kRefreshInterval, false,
        boundToFlow(flow_, [](KSDeviceListViewModel& self, platform::Timer&) { self.refreshDeviceList(); }));
}

void KSDeviceListViewModel::endFlow() {
    // Cancelling the flow first makes later scheduling and refresh calls return early; then the
    // pending timer and the running discovery are stopped.
    flow_->cancel();
    cancelRefreshingOfDeviceList();
}

void KSDeviceListViewModel::cancelRefreshingOfDeviceList() {
    invalidateTimer();
    cancelOperation();
}

void KSDeviceListViewModel::invalidateTimer() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_.reset();
}

void KSDeviceListViewModel::cancelOperation() {
    // The token is held weakly: a discovery that has finished leaves nothing to cancel, and the
    // model does not keep it alive.
    if (auto token = operationToken_.lock()) token->cancel();
    operationToken_.reset();
}

void KSDeviceListViewModel::refreshDeviceList() {
    // Clears the fired timer and any leftover discovery before a new chain starts. Without
    // services, or after endFlow, nothing starts.
    invalidateTimer();
    cancelOperation();
    if (!services || flow_->isCancelled()) return;
    KSOwnFlowScope::Entered inFlow(ownFlow_);  // the chain's jobs belong to this model's flow
    // Each step overwrites operationToken_, so cancelOperation stops the discovery most recently
    // started in the chain.
    operationToken_ = services->topologyDiscoverer()->discoverNodesWithSuccessHandler(
        boundToFlow(flow_,
                    [](KSDeviceListViewModel& self, const std::shared_ptr<KSTopologyOverview>& overview) {
                        self.requestUSBDevicesWithTopologyOverview(overview);
                    }),
        boundToFlow(flow_, [](KSDeviceListViewModel& self, KSUILayerError) {
            // A topology failure ends the chain without a build: the current overview stays, the
            // error handler is told, and since nothing lands, no next refresh is scheduled.
            if (self.deviceListErrorHandler) self.deviceListErrorHandler();
        }));
}

void KSDeviceListViewModel::requestUSBDevicesWithTopologyOverview(std::shared_ptr<KSTopologyOverview> overview) {
    auto discoverer = services->usbDevicesDiscoverer();
    // Without storage support, the request is skipped and nullopt is passed on, which gives a null
    // storage list.
    if (!discoverer->isSupported()) {
        requestApplicationSwitchWithTopologyOverview(std::move(overview), std::nullopt);
        return;
    }
    operationToken_ = discoverer->discoverUSBDevicesWithSuccessHandler(
        boundToFlow(flow_,
                    [overview](KSDeviceListViewModel& self, std::vector<KSUSBDevice> devices) {
                        self.requestApplicationSwitchWithTopologyOverview(overview, std::move(devices));
                    }),
        boundToFlow(flow_, [overview](KSDeviceListViewModel& self, KSUILayerError) {
            // A failed storage discovery also goes on with nullopt. The refresh continues, and the
            // storage section can show its message row instead of devices.
            self.requestApplicationSwitchWithTopologyOverview(overview, std::nullopt);
        }));
}

void KSDeviceListViewModel::requestApplicationSwitchWithTopologyOverview(std::shared_ptr<KSTopologyOverview> overview,
                                                                         std::optional<KSUSBDeviceList> usbDevices) {
    auto requester = services->applicationSwitchRequester();
    // Without switch support the result is NotSupported, which also keeps the storage message row
    // out of the table.
    if (!requester->isSupported()) {
        requestHandsetsWithTopologyOverview(std::move(overview), std::move(usbDevices),
                                            KSDeviceListApplicationSwitchResultNotSupported);
        return;
    }
    operationToken_ = requester->requestApplicationSwitchWithSuccessHandler(
        boundToFlow(flow_,
                    [overview, usbDevices](KSDeviceListViewModel& self, KSApplicationSwitchState state) {
                        // Any state other than On maps to Off.
                        self.requestHandsetsWithTopologyOverview(overview, usbDevices,
                                                                 state == KSApplicationSwitchStateOn
                                                                     ? KSDeviceListApplicationSwitchResultOn
                                                                     : KSDeviceListApplicationSwitchResultOff);
                    }),
        boundToFlow(flow_, [overview, usbDevices](KSDeviceListViewModel& self, KSUILayerError) {
            // A failed request is kept as Failed, which setupCell treats like On for the storage
            // message.
            self.requestHandsetsWithTopologyOverview(overview, usbDevices, KSDeviceListApplicationSwitchResultFailed);
        }));
}

void KSDeviceListViewModel::requestHandsetsWithTopologyOverview(std::shared_ptr<KSTopologyOverview> overview,
                                                                std::optional<KSUSBDeviceList> usbDevices,
                                                                KSDeviceListApplicationSwitchResult applicationSwitch) {
    operationToken_ = services->handsetsDiscoverer()->discoverHandsetsWithSuccessHandler(
        boundToFlow(flow_,
                    [overview, usbDevices, applicationSwitch](KSDeviceListViewModel& self,
                                                              std::vector<KSHandsetInformation> handsets) {
                        // The chain's last step builds on success and on failure alike. The filter
                        // is read when the handsets answer, so a search typed during the chain
                        // still applies.
                        self.buildDeviceListOverviewWithTopologyOverview(overview, usbDevices, std::move(handsets),
                                                                         applicationSwitch, self.filterString_);
                    }),
        boundToFlow(flow_, [overview, usbDevices, applicationSwitch](KSDeviceListViewModel& self, KSUILayerError) {
            // A failed handset discovery gives nullopt, so the new overview has no handset list
            // and the telephone section is left out.
            self.buildDeviceListOverviewWithTopologyOverview(overview, usbDevices, std::nullopt, applicationSwitch,
                                                             self.filterString_);
        }));
}

// --- the table ---

bool KSDeviceListViewModel::usbSupported() const {
    // Without services this is false, so no storage section or message row is ever added.
    return services && services->usbDevicesDiscoverer()->isSupported();
}

void KSDeviceListViewModel::refreshTableModel() {
    // The table model is rebuilt from scratch on every change. It holds only ids and counts; the
    // items are looked up later by section id, tag and row.
    tableModel_.clear();
    const auto& overview = *deviceListOverview_;
    const bool filtering = activeFilter();
    // A list with rows, or one placeholder row when not filtering (no section when filtering).
    auto addSection = [&](std::int64_t sectionId, std::size_t rows, bool placeholderWhenEmpty) {
        if (rows == 0) {
            if (placeholderWhenEmpty && !filtering)
                tableModel_.addSectionWithId(sectionId)->addCellWithId(KSDeviceListCellIdPlaceholder);
            return KSTableModel::Section{};
        }
        auto section = tableModel_.addSectionWithId(sectionId);
        section->setCellIds(std::vector<std::int64_t>(rows, KSDeviceListCellIdDevice));
        return section;
    };
    if (groupingType_ == KSDeviceListViewGroupingConnectionType) {
        // The gateway section counts one row for the harbex item. With no gateway item, it gets
        // the placeholder like an empty list.
        addSection(KSDeviceListSectionIdGateway, overview.harbex() ? 1 : 0, true);
        // A null handset list (failed discovery) means no section at all; an empty one still gets
        // a placeholder row when not filtering.
        if (overview.connectedHandsets())
            addSection(KSDeviceListSectionIdDECTTelephones, overview.connectedHandsets()->size(), true);
        if (usbSupported()) {
            if (overview.connectedUSBDevices()) {
                addSection(KSDeviceListSectionIdUSB, overview.connectedUSBDevices()->size(), true);
            } else if (overview.applicationSwitchResult() < KSDeviceListApplicationSwitchResultNotSupported) {
                tableModel_.addSectionWithId(KSDeviceListSectionIdUSB)->addCellWithId(KSDeviceListCellIdMessage);
            }
        }
        addSection(KSDeviceListSectionIdCable, overview.connectedDevicesViaEthernet().size(), true);
        addSection(KSDeviceListSectionIdWLAN, overview.connectedDevicesViaWLAN().size(), true);
        // VPN and offline sections pass false, so they are left out when empty even without a
        // search.
        addSection(KSDeviceListSectionIdVPN, overview.connectedVPNDevices().size(), false);
        addSection(KSDeviceListSectionIdAllOffline, overview.allOfflineDevices().size(), false);
    } else if (groupingType_ == KSDeviceListViewGroupingNetworkDevice) {
        addSection(KSDeviceListSectionIdNetworkDevices, overview.networkDevices().size(), true);
        const auto& all = overview.allNetworkDevices();
        // One section is added per network device, tagged with its index in allNetworkDevices.
        // listForSection and titleForSection find the device through that tag.
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::size_t rows = all[i]->connectedItems().size();
            // While searching, a device with no matching children gets no section. For example,
            // with three devices where the second has none, the sections are tagged 0 and 2.
            if (rows == 0 && filtering) continue;
            auto section = tableModel_.addSectionWithId(KSDeviceListSectionIdConnectedToNetworkDevice);
            section->setTag(static_cast<std::int64_t>(i));
            if (rows == 0) section->addCellWithId(KSDeviceListCellIdPlaceholder);
            else section->setCellIds(std::vector<std::int64_t>(rows, KSDeviceListCellIdDevice));
        }
        addSection(KSDeviceListSectionIdOtherOffline, overview.otherOfflineDevices().size(), false);
    }
}

// Maps a section to the overview list its rows index into. The gateway and unknown ids give null;
// itemForIndexPath handles the gateway itself.
const KSDeviceListItemList* KSDeviceListViewModel::listForSection(const KSTableModelSection& section) const {
    const auto& overview = *deviceListOverview_;
    switch (section.sectionId()) {
        case KSDeviceListSectionIdCable:
            return &overview.connectedDevicesViaEthernet();
        case KSDeviceListSectionIdWLAN:
            return &overview.connectedDevicesViaWLAN();
        case KSDeviceListSectionIdVPN:
            return &overview.connectedVPNDevices();
        case KSDeviceListSectionIdGuest:
            return &overview.connectedGuestDevices();
        case KSDeviceListSectionIdNetworkDevices:
            return &overview.networkDevices();
        case KSDeviceListSectionIdConnectedToNetworkDevice: {
            const auto& all = overview.allNetworkDevices();
            // A tag outside allNetworkDevices gives null instead of an out-of-range read.
            if (section.tag() < 0 || static_cast<std::size_t>(section.tag()) >= all.size()) return nullptr;
            return &all[static_cast<std::size_t>(section.tag())]->connectedItems();
        }
        case KSDeviceListSectionIdUSB:
            // Null storage or handset lists give null, so a row in such a section resolves to no
            // item.
            return overview.connectedUSBDevices() ? &*overview.connectedUSBDevices() : nullptr;
        case KSDeviceListSectionIdDECTTelephones:
            return overview.connectedHandsets() ? &*overview.connectedHandsets() : nullptr;
        case KSDeviceListSectionIdAllOffline:
            return &overview.allOfflineDevices();
        case KSDeviceListSectionIdOtherOffline:
            return &overview.otherOfflineDevices();
        default:
            return nullptr;
    }
}

std::optional<std::string> KSDeviceListViewModel::titleForSection(std::int64_t sectionIndex) const {
    auto section = tableModel_.sectionForIndex(sectionIndex);
    if (!section) return std::nullopt;
    switch (section->sectionId()) {
        case KSDeviceListSectionIdGateway:
            return text("deviceListHarbexCategory");
        case KSDeviceListSectionIdCable:
            return text("deviceListCableConnectionCategory");
        case KSDeviceListSectionIdWLAN:
            return text("deviceListWLANConnectionCategory");
        case KSDeviceListSectionIdVPN:
            return text("deviceListVPNCategory");
        case KSDeviceListSectionIdGuest:
            return text("deviceListGuestNetworkCategory");
        case KSDeviceListSectionIdNetworkDevices:
            return text("deviceListNetworkDevicesCategory");
        case KSDeviceListSectionIdConnectedToNetworkDevice: {
            const auto& all = deviceListOverview_->allNetworkDevices();
            if (section->tag() < 0 || static_cast<std::size_t>(section->tag()) >= all.size()) return std::nullopt;
            // The connected-to title is formatted with the title of the network device that the
            // section's tag points at.
            return platform::formatLocalized(text("deviceListConnectedToCategory"),
                                             {all[static_cast<std::size_t>(section->tag())]->title()});
        }
        case KSDeviceListSectionIdUSB: {
            // When the connector reports gateway type 1, the HxZenith key is used; any other type,
            // or no services, uses the plain key.
            const bool zenith = services && services->gatewayConnector()->gatewayType() == 1;
            return text(zenith ? "deviceListUSBCategoryHxZenith" : "deviceListUSBCategory");
        }
        case KSDeviceListSectionIdDECTTelephones:
            return text("deviceListTelephonesDECTCategory");
        case KSDeviceListSectionIdAllOffline:
        // Both offline sections, one per grouping, share a title.
        case KSDeviceListSectionIdOtherOffline:
            return text("deviceListNotConnectedCategory");
        default:
            return std::nullopt;
    }
}

std::shared_ptr<KSDeviceListItem> KSDeviceListViewModel::itemForIndexPath(const platform::IndexPath& indexPath) const {
    auto section = tableModel_.sectionForIndex(indexPath.section);
    if (!section) return nullptr;
    // The gateway section's row is not taken from a list: it is the single harbex item, which is
    // null on that section's placeholder row.
    if (section->sectionId() == KSDeviceListSectionIdGateway) return deviceListOverview_->harbex();
    const auto* list = listForSection(*section);
    // A row outside the list, or a section with no list, gives null rather than indexing past the
    // end.
    if (!list || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list->size()) return nullptr;
    return (*list)[static_cast<std::size_t>(indexPath.row)];
}

std::optional<std::string> KSDeviceListViewModel::reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) const {
    // An unknown cell id gives nullopt; the screen then falls back to the placeholder identifier.
    switch (tableModel_.cellIdForIndexPath(indexPath)) {
        case KSDeviceListCellIdDevice:
            return std::string(kKSDeviceListDeviceCellId);
        case KSDeviceListCellIdPlaceholder:
        // Message rows reuse the placeholder cell class; setupCell tells the two apart by cell id.
        case KSDeviceListCellIdMessage:
            return std::string(kKSDeviceListPlaceholderCellId);
        default:
            return std::nullopt;
    }
}

double KSDeviceListViewModel::heightForRowAtIndexPath(const platform::IndexPath& indexPath) const {
    // 0 tells the screen to use its default row height; only message rows ask for the automatic
    // dimension.
    return tableModel_.cellIdForIndexPath(indexPath) == KSDeviceListCellIdMessage ? kAutomaticDimension : 0.0;
}

const std::shared_ptr<KSConnectedDeviceTableViewCellConfigurator>& KSDeviceListViewModel::deviceCellConfigurator() {
    // The configurator is created on first use and then kept, so all device cells share one
    // instance built with the model's services.
    if (!deviceCellConfigurator_)
        deviceCellConfigurator_ = std::make_shared<KSConnectedDeviceTableViewCellConfigurator>(services);
    return deviceCellConfigurator_;
}

void KSDeviceListViewModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                      const platform::IndexPath& indexPath) {
    switch (tableModel_.cellIdForIndexPath(indexPath)) {
        case KSDeviceListCellIdPlaceholder:
            KSConnectedDevicePlaceholderCellConfigurator::configureCell(cell);
            break;
        case KSDeviceListCellIdDevice:
            deviceCellConfigurator()->configureCell(cell, itemForIndexPath(indexPath));
            break;
        case KSDeviceListCellIdMessage:
            // Message rows outside the storage section are left as dequeued. Inside it, Off gets
            // the app-switch-off text, while On and Failed share the app-switch-on text.
            if (tableModel_.sectionIdForIndex(indexPath.section) == KSDeviceListSectionIdUSB) {
                const auto result = deviceListOverview_->applicationSwitchResult();
                if (result == KSDeviceListApplicationSwitchResultOff)
                    KSConnectedDeviceMessageCellConfigurator::configureCell(cell, text("deviceListUSBMessageAppSwitchOff"));
                else if (result == KSDeviceListApplicationSwitchResultOn || result == KSDeviceListApplicationSwitchResultFailed)
                    KSConnectedDeviceMessageCellConfigurator::configureCell(cell, text("deviceListUSBMessageAppSwitchOn"));
            }
            break;
        default:
            break;
    }
}

}  // namespace kestrune
