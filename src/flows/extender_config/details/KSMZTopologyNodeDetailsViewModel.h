#pragma once
// The details table of one active paired extender: its name (pressing it renames) and LED brightness, its
// addresses and link, its chain of connections up to the gateway (a weak link can be pressed for the
// connection-quality tips), and the devices connected to it by cable and by Wi-Fi; and the Unpair button's
// sequence. Built on a KSTableModel, reported to the details coordinator through the delegate.
//
//   auto model = std::make_shared<KSMZTopologyNodeDetailsViewModel>(node, services);
//   model->delegate = coordinator;
//   screen->viewModel = model;              // the screen sets the four callbacks
//   model->updateNode(newerNode);           // at each topology update
//
// Sections in order: configuration (id 0), information (2), connection (1), devices by cable (3), devices by
// Wi-Fi (4).
//
// Brightness (KSMZLEDBrightnessDebouncer): the slider's value is rounded to steps of 10 and sent 1.0 s after the
// last move; the topology updates are held (one hold, however many moves) until the last change has been
// answered. A move is compared with the last value asked for (armed or sent), not only with the value the row was
// set up with, so moving back after a change is sent again instead of being dropped. A change still waiting when
// the screen goes is sent then (sendPendingLEDBrightness).
//
// The Unpair button is not live while an unpair is on its way, from the press (its question up or about to be)
// until the question is declined or the unpair has answered.
//
// Traps:
// - The callbacks are set by the screen in viewDidLoad; unset ones are skipped.
// - A node without a key is never sent to the gateway (neither brightness nor unpair): the hold is released.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/KSServicesProvider.h"
#include "flows/extender_config/details/KSMZLEDBrightnessDebouncer.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSFlowScope.h"
#include "model/KSTopologyNode.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/TableView.h"
#include "ui/KSTableModel.h"

namespace kestrune {

class KSMZLEDBrightnessTableViewCell;

enum KSMZTopologyNodeDetailsSectionId : std::int64_t {
    KSMZTopologyNodeDetailsSectionIdConfiguration = 0,
    KSMZTopologyNodeDetailsSectionIdConnection = 1,
    KSMZTopologyNodeDetailsSectionIdInformation = 2,
    KSMZTopologyNodeDetailsSectionIdDevicesViaEthernet = 3,
    KSMZTopologyNodeDetailsSectionIdDevicesViaWLAN = 4,
};

enum KSMZTopologyNodeDetailsCellId : std::int64_t {
    KSMZTopologyNodeDetailsCellIdTopologyNode = 0,
    KSMZTopologyNodeDetailsCellIdIPv4 = 1,
    KSMZTopologyNodeDetailsCellIdIPv6 = 2,
    KSMZTopologyNodeDetailsCellIdMAC = 3,
    KSMZTopologyNodeDetailsCellIdConnectedTo = 4,
    KSMZTopologyNodeDetailsCellIdLink = 5,
    KSMZTopologyNodeDetailsCellIdNoConnectedDevices = 6,
    KSMZTopologyNodeDetailsCellIdNodeName = 7,
    KSMZTopologyNodeDetailsCellIdLEDBrightness = 8,
    KSMZTopologyNodeDetailsCellIdConnectedDevice = 9,
};

class KSMZTopologyNodeDetailsViewModelDelegate {
public:
    virtual ~KSMZTopologyNodeDetailsViewModelDelegate() = default;
    virtual void topologyNodeDetailsShowPlacementTipsDidPress() = 0;
    virtual void topologyNodeDetailsRenameDidPressWithCurrentName(
        const std::string& currentName, std::function<void(std::optional<std::string>)> completionHandler) = 0;
    virtual void topologyNodeUnpairConfirmationWithCompletion(std::function<void(bool confirmed)> completion) = 0;
    virtual void topologyNodeDetailsStopTopologyUpdates() = 0;
    virtual void topologyNodeDetailsStartTopologyUpdates() = 0;
    virtual void topologyNodeDetailsDidRenameToName(const std::string& name) = 0;
    virtual void topologyNodeDetailsShowError() = 0;
    virtual void topologyNodeIsUnpaired() = 0;
};

class KSMZTopologyNodeDetailsViewModel : public std::enable_shared_from_this<KSMZTopologyNodeDetailsViewModel> {
public:
    static constexpr double kHeaderHeight = 56.0;
    static constexpr double kLastFooterHeight = 24.0;
    static constexpr double kConnectionRowHeight = 106.0;
    static constexpr double kBrightnessDelay = 1.0;
    static constexpr std::uint64_t kBrightnessStep = 10;

    KSMZTopologyNodeDetailsViewModel(std::shared_ptr<KSTopologyNode> node, std::shared_ptr<KSServicesProvider> services);
    ~KSMZTopologyNodeDetailsViewModel();

    void updateNode(const std::shared_ptr<KSTopologyNode>& node) { updateNode(node, false); }
    void updateNode(const std::shared_ptr<KSTopologyNode>& node, bool skipNotification);

    // --- table ---
    std::int64_t numberOfSections() const { return tableModel_->numberOfSections(); }
    std::int64_t numberOfRowsInSection(std::int64_t section) const { return tableModel_->numberOfRowsInSection(section); }
    std::string reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) const;
    double heightForHeaderInSection(std::int64_t section) const;
    double heightForFooterInSection(std::int64_t section) const;
    /// nullopt: the row sizes itself.
    std::optional<double> heightForRowAtIndexPath(const platform::IndexPath& indexPath) const;
    std::optional<std::string> titleForSection(std::int64_t section) const;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath);
    bool isRowSelectableAtIndexPath(const platform::IndexPath& indexPath) const;
    void userDidSelectRowAtIndexPath(const platform::IndexPath& indexPath);
    /// The chain's node at `index`: ancestors root first, then the node itself; null past the end (and for
    /// every index when the node has no ancestors).
    std::shared_ptr<KSTopologyNode> nodeForIndex(std::int64_t index) const;

    // --- unpairing ---
    void onUnpairDidPress();
    void performUnpairing();
    /// From the press until the question is declined or the unpair has answered: the Unpair button is not live.
    bool isUnpairing() const { return unpairing_; }

    // --- brightness ---
    void setupLEDBrightnessCell(const std::shared_ptr<KSMZLEDBrightnessTableViewCell>& cell);
    void changeLEDBrightnessToValue(float value);
    void onChangeBrightnessTimer(float value);
    /// The screen goes: a change still waiting for the slider to settle is sent now.
    void sendPendingLEDBrightness() { brightness_.sendNow(); }
    static float normalizedLEDBrightnessForValue(float value, std::uint64_t step);

    // --- rules ---
    /// "IP <address>\nMAC <address>", a missing address shown as the text of "txtNone".
    static std::string ipv4AndMACDescriptionForNode(const KSTopologyNode& node);
    /// 1 top for the gateway; else 0 none with a child row below, 2 bottom without one.
    static std::uint64_t cellSeparatorTypeForNode(const std::shared_ptr<KSTopologyNode>& node,
                                                  const std::shared_ptr<KSTopologyNode>& childNode);
    /// The link line of an extender's row; null for anything else.
    static std::optional<std::string> nodeLinkImageForNode(const std::shared_ptr<KSTopologyNode>& node,
                                                           bool anchoredToTop);
    static std::optional<std::string> imageForSignalQuality(std::int64_t signalQuality);
    static std::optional<std::string> deviceIconByType(std::uint64_t deviceType);
    /// A zero-width space after every ":", so the address wraps only there.
    static std::string wrapIPv6Address(const std::string& address);
    static std::optional<std::string> wlanRangeDescriptionForRange(std::uint64_t range);
    static void setupNoConnectedDevicesCell(const std::shared_ptr<platform::TableViewCell>& cell);
    std::optional<std::string> deviceNameByType(std::uint64_t deviceType) const;

    std::weak_ptr<KSMZTopologyNodeDetailsViewModelDelegate> delegate;
    std::function<void()> onShowConnectionQualityTips;
    std::function<void()> onRenameDidTap;
    std::function<void()> onChangeLEDBrightness;
    std::function<void()> onModelDidChange;
    /// Called when isUnpairing changes (the screen draws its button).
    std::function<void()> onUnpairingDidChange;

    const std::shared_ptr<KSTopologyNode>& node() const { return node_; }
    const std::string& nodeName() const { return nodeName_; }
    const std::shared_ptr<KSTableModel>& tableModel() const { return tableModel_; }
    const KSTopologyNodeList& devicesConnectedViaEthernet() const { return devicesConnectedViaEthernet_; }
    const KSTopologyNodeList& devicesConnectedViaWLAN() const { return devicesConnectedViaWLAN_; }
    const std::shared_ptr<KSServicesProvider>& services() const { return services_; }
    std::weak_ptr<KSCancelableOperationProtocol> operationToken;
    const std::shared_ptr<platform::Timer>& ledBrightnessTimer() const { return brightness_.timer(); }

private:
    void setupNodeCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t index);
    void setupInformationCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t cellId);
    void setupDeviceCell(const std::shared_ptr<platform::TableViewCell>& cell, const KSTopologyNodeList& devices,
                         std::int64_t row);
    void modelDidChange();
    void setUnpairing(bool unpairing);

    std::shared_ptr<KSTopologyNode> node_;
    std::string nodeName_;
    std::shared_ptr<KSTableModel> tableModel_ = std::make_shared<KSTableModel>();
    KSTopologyNodeList devicesConnectedViaEthernet_;
    KSTopologyNodeList devicesConnectedViaWLAN_;
    const std::shared_ptr<KSServicesProvider> services_;
    KSMZLEDBrightnessDebouncer brightness_;
    std::optional<KSFlowScope::WillEndWatch> flowWillEnd_;  // the watch of this model's own flow
    bool unpairing_ = false;
};

}  // namespace kestrune
