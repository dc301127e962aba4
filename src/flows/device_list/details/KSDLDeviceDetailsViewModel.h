#pragma once
// The model of the older device details table: a network node's facts with inline renaming and an icon
// carousel, kept current by asking the gateway for the node 5.0 s after each answer while the screen shows.
//
//   auto model = std::make_shared<KSDLDeviceDetailsViewModel>(node, services);
//   model->delegate = coordinator;                 // held weakly: rename, icon step, activity, errors
//   model->onModelDidChange = [weakScreen] { ... title and reload ... };
//   model->scheduleRefreshingOfDeviceDetails();    // the screen does this on viewWillAppear
//
// Table (built once, at creation; refreshes change texts only):
// - section 1 "configuration" with the name (1) and the icon carousel (2), first, for every node that is
//   neither the gateway (device type 1) nor a booster (3);
// - section 0 "information": device type (0) unless the node's device type is 0, then the gateway's IPv4 (4)
//   and external IPv4 (3), a booster's IPv4 (4) and connected-to (7), any other node's IPv4, IPv6, MAC,
//   connected-to and connection (4, 5, 6, 7, 8).
//
// Traps:
// - The first text of the external address row starts polling the gateway's WAN status (one request at
//   once, then every 5.0 s); only its first answer redraws the table.
// - A refresh whose answer has no node, or that fails, calls the delegate's deviceDetailsRefreshError and
//   stops refreshing.
// - While a type change runs, refreshing stops; it is scheduled again after the change succeeded.
// - Callbacks hold the model weakly: keep it (the coordinator does). The refresh, its answers and the type change's
//   steps belong to the flow the model was made in (KSOwnFlowScope), whichever flow is current when the screen
//   appears, and do nothing once that flow has ended.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/shared/KSOwnFlowScope.h"
#include "flows/device_list/details/KSDLDeviceDetailsExternalIPViewModel.h"
#include "flows/device_list/details/KSDLDeviceIconsCarouselViewModel.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSRequestResult.h"
#include "model/KSTopologyNode.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/TableView.h"
#include "ui/KSContentAction.h"
#include "ui/KSTableModel.h"

namespace kestrune {

class KSServicesProvider;

enum KSDLDeviceDetailsSectionId : std::int64_t {
    KSDLDeviceDetailsSectionIdInformation = 0,
    KSDLDeviceDetailsSectionIdConfiguration = 1,
};

enum KSDLDeviceDetailsCellId : std::int64_t {
    KSDLDeviceDetailsCellIdDeviceType = 0,
    KSDLDeviceDetailsCellIdName = 1,
    KSDLDeviceDetailsCellIdIcon = 2,
    KSDLDeviceDetailsCellIdExternalIPv4Address = 3,
    KSDLDeviceDetailsCellIdIPv4Address = 4,
    KSDLDeviceDetailsCellIdIPv6Address = 5,
    KSDLDeviceDetailsCellIdMACAddress = 6,
    KSDLDeviceDetailsCellIdConnectedTo = 7,
    KSDLDeviceDetailsCellIdConnection = 8,
};

class KSDLDeviceDetailsViewModelDelegate : public KSWizardNavigationDelegate {
public:
    /// The new name or key, or nullopt when nothing changed.
    using Completion = std::function<void(std::optional<std::string>)>;

    virtual void deviceDetailsRenameDidPressWithCurrentName(const std::string& currentName, const std::string& deviceKey,
                                                            Completion completionHandler) = 0;
    virtual void deviceDetailsChangeTypeDidPressWithCurrentType(const std::string& currentType,
                                                                const std::string& deviceKey,
                                                                Completion completionHandler) = 0;
    virtual void deviceDetailsRefreshError() = 0;
    virtual void deviceDetailsChangeIconShowActivityWithCompletion(std::function<void()> completion) = 0;
    virtual void deviceDetailsChangeIconHideActivityWithCompletion(std::function<void()> completion) = 0;
    virtual void deviceDetailsChangeIconShowError(KSUILayerError error) = 0;
};

class KSDLDeviceDetailsViewModel : public std::enable_shared_from_this<KSDLDeviceDetailsViewModel> {
public:
    static constexpr double kRefreshInterval = 5.0;
    static constexpr const char* kKeyValueCellIdentifier = "keyValueCell";
    static constexpr const char* kIconCellIdentifier = "iconCell";

    KSDLDeviceDetailsViewModel(std::shared_ptr<KSTopologyNode> topologyNode, std::shared_ptr<KSServicesProvider> services);
    ~KSDLDeviceDetailsViewModel();

    // --- table ---
    std::int64_t numberOfSections() const { return tableModel_.numberOfSections(); }
    std::int64_t numberOfRowsInSection(std::int64_t section) const { return tableModel_.numberOfRowsInSection(section); }
    std::optional<std::string> titleForSection(std::int64_t section) const;
    bool isLastSection(std::int64_t section) const { return tableModel_.isLastSectionWithIndex(section); }
    std::string reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) const;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath);
    std::optional<std::string> textValueForCellId(std::int64_t cellId);
    bool isRowSelectableForIndexPath(const platform::IndexPath& indexPath) const;
    void selectRowAtIndexPath(const platform::IndexPath& indexPath);
    bool isCopyableItemAtIndexPath(const platform::IndexPath& indexPath);
    void copyItemAtIndexPath(const platform::IndexPath& indexPath);
    const KSTableModel& tableModel() const { return tableModel_; }

    // --- actions ---
    void backBarButtonItemDidPress();
    void scheduleRefreshingOfDeviceDetails();
    void cancelRefreshingOfDeviceDetails();
    /// Stores the carousel's selected key on the gateway when it differs from the carousel's current key.
    void saveDeviceTypeIfNeeded();
    /// Puts the carousel back on the current key and redraws (scrolling to it).
    void resetDeviceType();
    /// The timer's work: asks the gateway for the node.
    void performRefresh();
    bool isRefreshScheduled() const { return refreshTimer_ != nullptr; }

    /// The marketing name of the node's device type: the gateway's model name, "meshel", "skyrel", "vidora".
    std::optional<std::string> marketingName() const;
    std::shared_ptr<KSDLDeviceIconsCarouselViewModel> iconViewModel();
    std::shared_ptr<KSDLDeviceDetailsExternalIPViewModel> externalIPViewModel();

    static std::string wlanRangeDescriptionForRange(std::uint64_t range);
    /// Each ":" followed by a zero-width space (U+200B), so that the address wraps at its colons.
    static std::string wrapIPv6Address(const std::string& address);

    bool scrollToSelectedIcon = true;
    std::weak_ptr<KSDLDeviceDetailsViewModelDelegate> delegate;
    std::function<void()> onModelDidChange;
    std::function<void()> onRenameDidPress;
    std::function<void()> onChangeIconDidPress;
    std::function<void(const std::string&)> onCarouselIconDidPress;
    std::string deviceName;
    std::shared_ptr<KSTopologyNode> topologyNode;
    const std::shared_ptr<KSServicesProvider> services;
    std::optional<std::string> deviceType;

private:
    void buildTableModel();
    void carouselIconDidSelect();
    void sendDeviceType(const std::string& type);
    void deviceTypeDidChange(const std::string& type);
    void deviceTypeChangeDidFail(KSUILayerError error);
    /// A refresh's answer: the node, or null when it has none or failed.
    void refreshDidAnswer(const std::shared_ptr<KSTopologyNode>& node);
    void modelDidChange();
    std::string nodeKey() const;

    KSTableModel tableModel_;
    std::shared_ptr<KSDLDeviceIconsCarouselViewModel> iconViewModel_;
    std::shared_ptr<KSDLDeviceDetailsExternalIPViewModel> externalIPViewModel_;
    std::shared_ptr<platform::Timer> refreshTimer_;
    std::weak_ptr<KSCancelableOperationProtocol> operationToken_;
    const KSOwnFlowScope ownFlow_;  // the flow this model works for
};

}  // namespace kestrune
