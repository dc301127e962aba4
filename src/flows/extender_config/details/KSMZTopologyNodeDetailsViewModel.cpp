/*
 * Builds and drives the details table of one extender. updateNode rebuilds the row list in
 * tableModel_ in a fixed order of sections: configuration, information, the connection chain,
 * devices over Ethernet, then devices over WLAN. The table callbacks read that list back by index
 * path. Rename, placement tips, unpairing and polling hold and release go to the weakly held
 * delegate and do nothing once it is gone. Brightness changes go through the brightness_
 * debouncer, whose hold and release map to stopping and starting polling and whose send makes the
 * gateway request. Unpairing keeps polling held from the press until the question is declined or
 * the extender is unpaired.
 */
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewModel.h"

#include <cmath>
#include <limits>

#include "flows/extender_config/details/KSMZLEDBrightnessTableViewCell.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsCells.h"
#include "flows/wifi_test/KSTopologyNodeTableViewCell.h"
#include "gateway/KSBind.h"
#include "gateway/KSFlowScope.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "services/KSDeviceIconsCache.h"
#include "services/KSMZLEDBrightnessChanger.h"
#include "services/KSMZUnpairRequester.h"
#include "support/KSLogger.h"
#include "support/KSText.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

KSMZTopologyNodeDetailsViewModel::KSMZTopologyNodeDetailsViewModel(std::shared_ptr<KSTopologyNode> node,
                                                                   std::shared_ptr<KSServicesProvider> services)
    : services_(std::move(services)),
      brightness_(kBrightnessDelay,
                  {.holdUpdates =
                       [this] {
                           if (auto owner = delegate.lock()) owner->topologyNodeDetailsStopTopologyUpdates();
                       },
                   .releaseUpdates =
                       [this] {
                           if (auto owner = delegate.lock()) owner->topologyNodeDetailsStartTopologyUpdates();
                       },
                   .send = [this](float value) { onChangeBrightnessTimer(value); }}) {
    // The debouncer is a member: its actions never outlive this model.
    updateNode(node, true);
    // The host ends the flow within the brightness wait: what the slider shows still goes to the gateway. Only
    // this flow's end: another flow launched over this one and ended leaves the wait as it is.
    if (auto scope = KSFlowScope::current()) flowWillEnd_.emplace(scope, [this] { brightness_.sendNow(); });
}

KSMZTopologyNodeDetailsViewModel::~KSMZTopologyNodeDetailsViewModel() = default;

void KSMZTopologyNodeDetailsViewModel::modelDidChange() {
    if (onModelDidChange) {
        // The callback is copied before it is called, so it runs to the end even if it replaces
        // onModelDidChange.
        auto callback = onModelDidChange;
        callback();
    }
}

void KSMZTopologyNodeDetailsViewModel::updateNode(const std::shared_ptr<KSTopologyNode>& node, bool skipNotification) {
    node_ = node;
    // A node without a name shows an empty name; a later rename overwrites nodeName_ until the
    // next update.
    nodeName_ = node ? node->name().value_or("") : std::string();
    // The gateway's word is now the brightness the row starts from.
    if (!skipNotification) brightness_.forgetLastRequested();
    // Devices are split by their own link type; null entries and devices of any other link type
    // appear in neither section.
    devicesConnectedViaEthernet_.clear();
    devicesConnectedViaWLAN_.clear();
    if (node) {
        for (const auto& device : node->connectedDevices()) {
            if (!device) continue;
            if (device->linkType() == KSTopologyNodeLinkTypeWLAN) devicesConnectedViaWLAN_.push_back(device);
            else if (device->linkType() == KSTopologyNodeLinkTypeEthernet) devicesConnectedViaEthernet_.push_back(device);
        }
    }
    // The rows are rebuilt from nothing on every update, so a changed chain or device list never
    // leaves old rows behind.
    tableModel_->clear();
    tableModel_->addCellId(KSMZTopologyNodeDetailsCellIdNodeName, KSMZTopologyNodeDetailsSectionIdConfiguration);
    // The brightness row is added only when the node reports a brightness, that is, when the value
    // is not NSNotFound. Without it, the name row is alone in its section.
    if (node && node->meshelLEDBrightness() != NSNotFound)
        tableModel_->addCellId(KSMZTopologyNodeDetailsCellIdLEDBrightness, KSMZTopologyNodeDetailsSectionIdConfiguration);
    for (auto cellId : {KSMZTopologyNodeDetailsCellIdIPv4, KSMZTopologyNodeDetailsCellIdIPv6, KSMZTopologyNodeDetailsCellIdMAC,
                        KSMZTopologyNodeDetailsCellIdConnectedTo, KSMZTopologyNodeDetailsCellIdLink})
        tableModel_->addCellId(cellId, KSMZTopologyNodeDetailsSectionIdInformation);
    // One row for each parent plus one for the extender. For example, 2 parents give 3 rows, and
    // no parents give 1 row, which nodeForIndex leaves blank.
    const std::size_t chain = (node ? node->parentNodes().size() : 0) + 1;
    for (std::size_t i = 0; i < chain; ++i)
        tableModel_->addCellId(KSMZTopologyNodeDetailsCellIdTopologyNode, KSMZTopologyNodeDetailsSectionIdConnection);
    auto addDevices = [this](const KSTopologyNodeList& devices, std::int64_t sectionId) {
        // An empty list gives one placeholder row instead of device rows. For example, 0 Ethernet
        // and 3 WLAN devices give 1 placeholder row and then 3 device rows.
        if (devices.empty()) tableModel_->addCellId(KSMZTopologyNodeDetailsCellIdNoConnectedDevices, sectionId);
        for (std::size_t i = 0; i < devices.size(); ++i)
            tableModel_->addCellId(KSMZTopologyNodeDetailsCellIdConnectedDevice, sectionId);
    };
    addDevices(devicesConnectedViaEthernet_, KSMZTopologyNodeDetailsSectionIdDevicesViaEthernet);
    addDevices(devicesConnectedViaWLAN_, KSMZTopologyNodeDetailsSectionIdDevicesViaWLAN);
    if (!skipNotification) modelDidChange();
}

// --- table ---

std::string KSMZTopologyNodeDetailsViewModel::reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) const {
    // The information rows and any other unlisted id fall through to the device information cell.
    switch (tableModel_->cellIdForIndexPath(indexPath)) {
        case KSMZTopologyNodeDetailsCellIdTopologyNode: return KSTopologyNodeTableViewCell::kDefaultReuseIdentifier;
        case KSMZTopologyNodeDetailsCellIdNoConnectedDevices: return KSMZNoConnectedDevicesTableViewCell::kReuseIdentifier;
        case KSMZTopologyNodeDetailsCellIdNodeName: return KSMZTopologyNodeNameTableViewCell::kReuseIdentifier;
        case KSMZTopologyNodeDetailsCellIdLEDBrightness: return KSMZLEDBrightnessTableViewCell::kReuseIdentifier;
        case KSMZTopologyNodeDetailsCellIdConnectedDevice: return KSMZTopologyNodeDetailsTableViewCell::kReuseIdentifier;
        default: return KSMZDeviceInformationTableViewCell::kReuseIdentifier;
    }
}

double KSMZTopologyNodeDetailsViewModel::heightForHeaderInSection(std::int64_t) const { return kHeaderHeight; }

double KSMZTopologyNodeDetailsViewModel::heightForFooterInSection(std::int64_t section) const {
    // Sections other than the last get the smallest positive double rather than 0 as footer
    // height.
    return tableModel_->isLastSectionWithIndex(section) ? kLastFooterHeight : std::numeric_limits<double>::min();
}

std::optional<double> KSMZTopologyNodeDetailsViewModel::heightForRowAtIndexPath(const platform::IndexPath& indexPath) const {
    // Only connection rows get a fixed height; every other row is left to automatic sizing.
    if (tableModel_->sectionIdForIndex(indexPath.section) == KSMZTopologyNodeDetailsSectionIdConnection)
        return kConnectionRowHeight;
    return std::nullopt;
}

std::optional<std::string> KSMZTopologyNodeDetailsViewModel::titleForSection(std::int64_t section) const {
    switch (tableModel_->sectionIdForIndex(section)) {
        case KSMZTopologyNodeDetailsSectionIdConfiguration: return text("deviceDetailsConfigurationHeader");
        case KSMZTopologyNodeDetailsSectionIdInformation: return text("topologyNodeDetailsInformationHeader");
        case KSMZTopologyNodeDetailsSectionIdConnection: return text("topologyNodeDetailsConnectionHeader");
        case KSMZTopologyNodeDetailsSectionIdDevicesViaEthernet: return text("topologyNodeDetailsDevicesViaEthernet");
        case KSMZTopologyNodeDetailsSectionIdDevicesViaWLAN: return text("topologyNodeDetailsDevicesViaWLAN");
        default: return std::nullopt;
    }
}

void KSMZTopologyNodeDetailsViewModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                 const platform::IndexPath& indexPath) {
    const auto cellId = tableModel_->cellIdForIndexPath(indexPath);
    // Rows are dispatched by section first and then by cell id, so the same cell id could be
    // handled differently in another section.
    switch (tableModel_->sectionIdForIndex(indexPath.section)) {
        case KSMZTopologyNodeDetailsSectionIdConfiguration:
            if (cellId == KSMZTopologyNodeDetailsCellIdLEDBrightness) {
                setupLEDBrightnessCell(std::dynamic_pointer_cast<KSMZLEDBrightnessTableViewCell>(cell));
            } else if (auto name = std::dynamic_pointer_cast<KSMZTopologyNodeNameTableViewCell>(cell)) {
                name->setSeparatorsVisibility(KSSeparatorsVisibilityTopAndBottom);
                // More than one row in this section means the brightness row follows the name row,
                // so the name row gets a bottom inset.
                name->setSeparatorsLeftInset(tableModel_->numberOfRowsInSection(indexPath.section) > 1
                                                 ? KSSeparatorsLeftInsetBottom
                                                 : KSSeparatorsLeftInsetNone);
                name->setKeyTitle(text("topologyNodeDetailsNodeNameKey"));
                name->setValueTitle(nodeName_);
            }
            break;
        case KSMZTopologyNodeDetailsSectionIdInformation: setupInformationCell(cell, cellId); break;
        case KSMZTopologyNodeDetailsSectionIdConnection: setupNodeCell(cell, indexPath.row); break;
        case KSMZTopologyNodeDetailsSectionIdDevicesViaEthernet:
        case KSMZTopologyNodeDetailsSectionIdDevicesViaWLAN: {
            if (cellId == KSMZTopologyNodeDetailsCellIdNoConnectedDevices) {
                setupNoConnectedDevicesCell(cell);
                break;
            }
            const bool ethernet = tableModel_->sectionIdForIndex(indexPath.section) ==
                                  KSMZTopologyNodeDetailsSectionIdDevicesViaEthernet;
            // The row number indexes straight into the matching device list, because the section
            // holds only device rows when the list is not empty.
            setupDeviceCell(cell, ethernet ? devicesConnectedViaEthernet_ : devicesConnectedViaWLAN_, indexPath.row);
            break;
        }
        default: break;
    }
}

void KSMZTopologyNodeDetailsViewModel::setupInformationCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                            std::int64_t cellId) {
    if (!node_) return;
    // Absent values show as a dash.
    auto orDash = [](const std::optional<std::string>& value) { return value ? *value : std::string("-"); };
    switch (cellId) {
        case KSMZTopologyNodeDetailsCellIdIPv4:
            return KSMZDeviceInformationCellConfigurator::configureCell(
                cell, text("deviceDetailsInformationLabelIPAddress"), orDash(node_->ipv4Address()), false,
                KSSeparatorsVisibilityTopAndBottom, KSSeparatorsLeftInsetBottom);
        case KSMZTopologyNodeDetailsCellIdIPv6: {
            const auto address = node_->ipv6Address();
            // The IPv6 address is wrapped so a long address can break after its colons.
            return KSMZDeviceInformationCellConfigurator::configureCell(
                cell, text("deviceDetailsInformationLabelIPv6"), address ? wrapIPv6Address(*address) : "-", true,
                KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetBottom);
        }
        case KSMZTopologyNodeDetailsCellIdMAC:
            return KSMZDeviceInformationCellConfigurator::configureCell(
                cell, text("deviceDetailsInformationLabelMacAddress"), orDash(node_->macAddress()), false,
                KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetBottom);
        case KSMZTopologyNodeDetailsCellIdConnectedTo:
            return KSMZDeviceInformationCellConfigurator::configureCell(
                cell, text("deviceDetailsInformationLabelConnectedTo"), orDash(node_->parentName()), false,
                KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetBottom);
        case KSMZTopologyNodeDetailsCellIdLink: {
            std::optional<std::string> key;
            std::optional<std::string> value;
            if (node_->linkType() == KSTopologyNodeLinkTypeWLAN) {
                key = text("deviceDetailsInformationLabelWlan");
                value = wlanRangeDescriptionForRange(node_->wlanRange());
            } else if (node_->linkType() == KSTopologyNodeLinkTypeEthernet) {
                key = text("deviceDetailsInformationLabelEthernet");
                // A port that cannot be read shows as unknown.
                const auto port = node_->ethernetPort();
                // The port is shown one-based, so port 0 shows as 1. An NSNotFound port leaves the
                // value empty, and it then shows as a dash. A link that is neither WLAN nor
                // Ethernet leaves both the key and the value empty.
                if (port != NSNotFound)
                    value = platform::formatLocalized(text("deviceDetailsInformationValuePort"), {port + 1});
            }
            return KSMZDeviceInformationCellConfigurator::configureCell(cell, key, orDash(value), false,
                                                                       KSSeparatorsVisibilityBottom,
                                                                       KSSeparatorsLeftInsetNone);
        }
        default: return;
    }
}

void KSMZTopologyNodeDetailsViewModel::setupDeviceCell(const std::shared_ptr<platform::TableViewCell>& tableCell,
                                                       const KSTopologyNodeList& devices, std::int64_t row) {
    auto cell = std::dynamic_pointer_cast<KSMZTopologyNodeDetailsTableViewCell>(tableCell);
    // A row outside the list, or a cell of another type, is left as dequeued.
    if (!cell || row < 0 || row >= static_cast<std::int64_t>(devices.size())) return;
    const auto& device = devices[static_cast<std::size_t>(row)];
    const auto count = static_cast<std::int64_t>(devices.size());
    cell->setName(device->name());
    auto icons = services_ ? services_->deviceIconsCache() : nullptr;
    cell->setNodeImage(icons ? icons->iconForDeviceType(device->iconDeviceType()) : nullptr);
    // The first row has separators at top and bottom, and every row but the last has an inset
    // bottom line. For example, with 3 devices, rows 0 and 1 are inset and row 2 is not.
    cell->setSeparatorsVisibility(row == 0 ? KSSeparatorsVisibilityTopAndBottom : KSSeparatorsVisibilityBottom);
    cell->setSeparatorsLeftInset(row < count - 1 ? KSSeparatorsLeftInsetBottom : KSSeparatorsLeftInsetNone);
    cell->setTechnicalInformation(ipv4AndMACDescriptionForNode(*device));
}

void KSMZTopologyNodeDetailsViewModel::setupNoConnectedDevicesCell(const std::shared_ptr<platform::TableViewCell>& tableCell) {
    auto cell = std::dynamic_pointer_cast<KSMZNoConnectedDevicesTableViewCell>(tableCell);
    if (!cell) return;
    cell->setSeparatorsVisibility(KSSeparatorsVisibilityTopAndBottom);
    cell->setSeparatorsLeftInset(KSSeparatorsLeftInsetNone);
    cell->setTitle(text("topologyNodeDetailsNoConnectedDevices"));
}

// Maps a connection row to its node: the parents in order, then the extender itself. For example,
// with parents A and B, 0 gives A, 1 gives B, 2 gives the extender and 3 gives null. With no
// parents, even index 0 gives null.
std::shared_ptr<KSTopologyNode> KSMZTopologyNodeDetailsViewModel::nodeForIndex(std::int64_t index) const {
    if (!node_ || index < 0) return nullptr;
    const auto parents = node_->parentNodes();
    const auto count = static_cast<std::int64_t>(parents.size());
    if (index < count) return parents[static_cast<std::size_t>(index)];
    if (index == count && count > 0) return node_;
    return nullptr;
}

void KSMZTopologyNodeDetailsViewModel::setupNodeCell(const std::shared_ptr<platform::TableViewCell>& tableCell,
                                                     std::int64_t index) {
    auto cell = std::dynamic_pointer_cast<KSTopologyNodeTableViewCell>(tableCell);
    if (!cell) return;
    const auto node = nodeForIndex(index);
    // The next row's node decides the lower link line and the separator; it is null on the last
    // row.
    const auto child = nodeForIndex(index + 1);
    if (node) {
        // The extender's own row uses nodeName_, so a rename shows before the next poll brings the
        // new name.
        cell->setName(node == node_ ? nodeName_ : node->name().value_or(""));
        cell->setType(deviceNameByType(node->deviceType()));
        cell->setNodeTypeImage(KSImage::imageNamed(deviceIconByType(node->deviceType())));
    } else {
        cell->setName(std::nullopt);
        cell->setType(std::nullopt);
        cell->setNodeTypeImage(nullptr);
    }
    const bool wireless = node && node->linkType() == KSTopologyNodeLinkTypeWLAN;
    const bool weak = node && node->linkQuality() == KSTopologyNodeLinkQualityPoor;
    cell->setHideSignalStrengthPlaceholder(!wireless);
    cell->setHasWeakSignal(weak);
    // Only rows with a poor link get a tap highlight, which matches isRowSelectableAtIndexPath for
    // rows after the first.
    cell->setSelectionStyle(weak ? platform::TableViewCellSelectionStyle::Default
                                 : platform::TableViewCellSelectionStyle::None);
    if (wireless) cell->setSignalStrengthImage(KSImage::imageNamed(imageForSignalQuality(node->wlanSignalQuality())));
    cell->setParentLinkTypeImage(KSImage::imageNamed(nodeLinkImageForNode(node, true)));
    cell->setChildLinkTypeImage(KSImage::imageNamed(nodeLinkImageForNode(child, false)));
    cell->setSeparatorsVisibility(cellSeparatorTypeForNode(node, child));
    cell->setSeparatorsLeftInset(KSSeparatorsLeftInsetNone);
}

bool KSMZTopologyNodeDetailsViewModel::isRowSelectableAtIndexPath(const platform::IndexPath& indexPath) const {
    switch (tableModel_->sectionIdForIndex(indexPath.section)) {
        case KSMZTopologyNodeDetailsSectionIdConnection: {
            // The first row of the chain is never selectable, whatever its link quality.
            if (indexPath.row == 0) return false;
            const auto node = nodeForIndex(indexPath.row);
            return node && node->linkQuality() == KSTopologyNodeLinkQualityPoor;
        }
        case KSMZTopologyNodeDetailsSectionIdConfiguration:
            return tableModel_->cellIdForIndexPath(indexPath) == KSMZTopologyNodeDetailsCellIdNodeName;
        default: return false;
    }
}

void KSMZTopologyNodeDetailsViewModel::userDidSelectRowAtIndexPath(const platform::IndexPath& indexPath) {
    // Selectability is checked again, so a call made directly on the model follows the same rule
    // as the table.
    if (!isRowSelectableAtIndexPath(indexPath)) return;
    auto owner = delegate.lock();
    switch (tableModel_->cellIdForIndexPath(indexPath)) {
        case KSMZTopologyNodeDetailsCellIdTopologyNode:
            if (onShowConnectionQualityTips) onShowConnectionQualityTips();
            if (owner) owner->topologyNodeDetailsShowPlacementTipsDidPress();
            break;
        case KSMZTopologyNodeDetailsCellIdNodeName: {
            if (onRenameDidTap) onRenameDidTap();
            if (!owner) break;
            // The rename answer may come after this model has been replaced, so it is held weakly.
            std::weak_ptr<KSMZTopologyNodeDetailsViewModel> weak = weak_from_this();
            owner->topologyNodeDetailsRenameDidPressWithCurrentName(nodeName_, [weak](std::optional<std::string> name) {
                auto self = weak.lock();
                // A rename that ends without a name keeps the current name and notifies no one.
                if (!self || !name) return;
                self->nodeName_ = *name;
                if (auto owner = self->delegate.lock()) owner->topologyNodeDetailsDidRenameToName(*name);
                self->modelDidChange();
            });
            break;
        }
        default: break;
    }
}

// --- unpairing ---

void KSMZTopologyNodeDetailsViewModel::setUnpairing(bool unpairing) {
    // Only a real change notifies, so a second setUnpairing(true) from performUnpairing does
    // nothing.
    if (unpairing_ == unpairing) return;
    unpairing_ = unpairing;
    if (!onUnpairingDidChange) return;
    auto callback = onUnpairingDidChange;
    callback();
}

void KSMZTopologyNodeDetailsViewModel::onUnpairDidPress() {
    auto owner = delegate.lock();
    if (!owner || unpairing_) return;  // one unpair at a time: its question is up, or it is on its way
    // The hold is taken before any check. Each path that does not end in an unpair must release
    // it: a missing key here, or a declined question below.
    owner->topologyNodeDetailsStopTopologyUpdates();
    if (!node_ || !ks_isNotEmpty(node_->key())) {
        // No extender to address: nothing goes to the gateway, and the details keep refreshing.
        owner->topologyNodeDetailsStartTopologyUpdates();
        return;
    }
    setUnpairing(true);
    // The answer may come after the question's hide, or at the flow's will-end: the unpair it confirms belongs to
    // the flow it was asked in.
    owner->topologyNodeUnpairConfirmationWithCompletion(
        ks_bindWeak(weak_from_this(), [](KSMZTopologyNodeDetailsViewModel& self, bool confirmed) {
            // A confirmed unpair keeps both the hold and the unpairing flag; the flow ends once
            // the requester answers.
            if (confirmed) return self.performUnpairing();
            self.setUnpairing(false);
            if (auto owner = self.delegate.lock()) owner->topologyNodeDetailsStartTopologyUpdates();
        }));
}

void KSMZTopologyNodeDetailsViewModel::performUnpairing() {
    if (!services_ || !node_ || !ks_isNotEmpty(node_->key())) return;
    setUnpairing(true);
    // Any answer from the requester clears the flag and tells the delegate the extender is
    // unpaired; the callback receives no success value.
    services_->unpairRequester()->requestUnpairWithDeviceKey(
        *node_->key(), ks_bindWeak(weak_from_this(), [](KSMZTopologyNodeDetailsViewModel& self) {
            self.setUnpairing(false);
            if (auto owner = self.delegate.lock()) owner->topologyNodeIsUnpaired();
        }));
}

// --- brightness ---

float KSMZTopologyNodeDetailsViewModel::normalizedLEDBrightnessForValue(float value, std::uint64_t step) {
    // A step of 0 or 1 leaves the value as is. Otherwise it rounds to the nearest multiple: 37
    // with step 10 gives round(3.7) × 10 = 40.
    if (step < 2) return value;
    const float s = static_cast<float>(step);
    return std::round(value / s) * s;
}

void KSMZTopologyNodeDetailsViewModel::setupLEDBrightnessCell(const std::shared_ptr<KSMZLEDBrightnessTableViewCell>& cell) {
    if (!cell || !node_) return;
    cell->setSeparatorsVisibility(KSSeparatorsVisibilityBottom);
    cell->setSeparatorsLeftInset(KSSeparatorsLeftInsetNone);
    const float current =
        normalizedLEDBrightnessForValue(static_cast<float>(node_->meshelLEDBrightness()), kBrightnessStep);
    // The slider is moved only when it shows a different step, so a drag within the same step is
    // not reset by a reload.
    if (normalizedLEDBrightnessForValue(cell->brightness(), kBrightnessStep) != current) cell->setBrightness(current);
    cell->setTitle(text("topologyNodeDetailsLEDBrightnessTitle"));
    std::weak_ptr<KSMZTopologyNodeDetailsViewModel> weak = weak_from_this();
    // current is the gateway's value at the time this cell was set up; it is used only until
    // anything has been requested.
    cell->onBrightnessDidChange = [weak, current](float value) {
        auto self = weak.lock();
        if (!self) return;
        const float rounded = normalizedLEDBrightnessForValue(value, kBrightnessStep);
        // Compared with what was asked for last (armed or sent), else with what the row showed.
        if (rounded != self->brightness_.lastRequested().value_or(current)) self->changeLEDBrightnessToValue(rounded);
    };
}

void KSMZTopologyNodeDetailsViewModel::changeLEDBrightnessToValue(float value) { brightness_.change(value); }

void KSMZTopologyNodeDetailsViewModel::onChangeBrightnessTimer(float value) {
    if (!delegate.lock()) {
        // The details flow is gone (the whole flow ended): nothing more is done.
        brightness_.didAnswer();
        return;
    }
    if (onChangeLEDBrightness) onChangeLEDBrightness();
    const auto key = node_ ? node_->key() : std::nullopt;
    if (!ks_isNotEmpty(key) || !services_) {
        // No extender to address: nothing goes to the gateway.
        brightness_.didAnswer();
        return;
    }
    const std::string deviceKey = *key;
    // operationToken keeps the request's token. A failure is only logged, and didAnswer ends the
    // wait either way.
    operationToken = services_->ledBrightnessChanger()->requestChangeForDeviceKey(
        deviceKey, value,
        ks_bindWeak(weak_from_this(), [deviceKey, value](KSMZTopologyNodeDetailsViewModel& self, bool succeeded) {
            if (!succeeded) KSLogDebug("couldn't change LED brightness for key: %@, brightness: %.0f", deviceKey, value);
            self.brightness_.didAnswer();
        }));
}

// --- rules ---

std::string KSMZTopologyNodeDetailsViewModel::ipv4AndMACDescriptionForNode(const KSTopologyNode& node) {
    const std::string none = text("txtNone");
    // Two lines, IP and then MAC; a missing value uses the localized txtNone text.
    return "IP " + node.ipv4Address().value_or(none) + "\nMAC " + node.macAddress().value_or(none);
}

std::uint64_t KSMZTopologyNodeDetailsViewModel::cellSeparatorTypeForNode(const std::shared_ptr<KSTopologyNode>& node,
                                                                         const std::shared_ptr<KSTopologyNode>& childNode) {
    // A Harbex node gets a top separator whatever follows it; any other node gets a bottom
    // separator only when it is the last in the chain.
    if (node && node->deviceType() == KSTopologyNodeDeviceTypeHarbex) return KSSeparatorsVisibilityTop;
    return childNode ? KSSeparatorsVisibilityNone : KSSeparatorsVisibilityBottom;
}

std::optional<std::string> KSMZTopologyNodeDetailsViewModel::nodeLinkImageForNode(const std::shared_ptr<KSTopologyNode>& node,
                                                                                  bool anchoredToTop) {
    // Only Meshel nodes get link lines. WLAN and unknown links choose the top or bottom line by
    // anchoredToTop, and Ethernet uses one line for both.
    if (!node || node->deviceType() != KSTopologyNodeDeviceTypeMeshel) return std::nullopt;
    switch (node->linkType()) {
        case KSTopologyNodeLinkTypeWLAN:
        case KSTopologyNodeLinkTypeUnknown:
            return std::string(anchoredToTop ? "wlanConnectionTopLine" : "wlanConnectionBottomLine");
        case KSTopologyNodeLinkTypeEthernet: return std::string("ethernetConnectionLine");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSMZTopologyNodeDetailsViewModel::imageForSignalQuality(std::int64_t signalQuality) {
    // 1, 2 and 3 map to levels 3, 2 and 1, while 0 and 4 both map to level 0; any other value
    // gives no image.
    switch (signalQuality) {
        case 1: return std::string("wlanStrengthLevel3");
        case 2: return std::string("wlanStrengthLevel2");
        case 3: return std::string("wlanStrengthLevel1");
        case 0:
        case 4: return std::string("wlanStrengthLevel0");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSMZTopologyNodeDetailsViewModel::deviceIconByType(std::uint64_t deviceType) {
    switch (deviceType) {
        case KSTopologyNodeDeviceTypeHarbex: return std::string("harbexOrion");
        case KSTopologyNodeDeviceTypeMeshel: return std::string("meshel");
        default: return std::nullopt;
    }
}

std::string KSMZTopologyNodeDetailsViewModel::wrapIPv6Address(const std::string& address) {
    std::string wrapped;
    for (char c : address) {
        wrapped += c;
        // A zero-width space after each colon gives the label a place to wrap without changing
        // what is shown.
        if (c == ':') wrapped += "\u200B";
    }
    return wrapped;
}

std::optional<std::string> KSMZTopologyNodeDetailsViewModel::wlanRangeDescriptionForRange(std::uint64_t range) {
    switch (range) {
        case KSTopologyNodeWLANRange5ghz: return text("deviceDetailsInformationValue5GHz");
        case KSTopologyNodeWLANRange24ghz: return text("deviceDetailsInformationValue24GHz");
        // An unknown range shows a bare dash. Any other value gives nullopt, which the link row
        // also turns into a dash.
        case KSTopologyNodeWLANRangeUnknown: return std::string("-");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSMZTopologyNodeDetailsViewModel::deviceNameByType(std::uint64_t deviceType) const {
    switch (deviceType) {
        case KSTopologyNodeDeviceTypeMeshel: return text("Meshel");
        case KSTopologyNodeDeviceTypeHarbex:
            // A Harbex node is named by the gateway connector's gateway name; without services it
            // has no name.
            return services_ ? std::optional<std::string>(services_->gatewayConnector()->gatewayName()) : std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace kestrune
