/*
 * Holds one topology node's details and turns them into table rows, texts, copy actions and
 * icon-carousel state. The constructor fixes the sections and rows from the node's device type;
 * refreshes replace the node, name and icon type but keep that layout. Row taps and carousel picks
 * go to the weak delegate, which runs renaming, the icon grid and the activity and error overlays.
 * Their completions update deviceName or deviceType and call modelDidChange so the screen redraws.
 * Refreshing is one re-armed timer: each good answer schedules the next, and a failed answer
 * reports an error and stops.
 */
#include "flows/device_list/details/KSDLDeviceDetailsViewModel.h"

#include "client/KSServicesProvider.h"
#include "flows/device_list/details/KSDLDeviceIconTableViewCell.h"
#include "flows/device_list/details/KSDLDeviceInformationTableViewCell.h"
#include "flows/device_list/details/KSDeviceDetailsCells.h"
#include "flows/device_list/details/KSTopologyNodeSectionModels.h"
#include "model/KSNotFound.h"
#include "platform/ui/Application.h"
#include "services/KSDeviceIconsCache.h"
#include "services/KSNodeTypeChanger.h"
#include "services/KSTopologyNodeRequester.h"
#include "support/KSFormat.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }
}  // namespace

KSDLDeviceDetailsViewModel::KSDLDeviceDetailsViewModel(std::shared_ptr<KSTopologyNode> node,
                                                       std::shared_ptr<KSServicesProvider> services)
    : topologyNode(std::move(node)), services(std::move(services)) {
    if (topologyNode) {
        // A node without a name gives an empty name, not std::nullopt.
        deviceName = topologyNode->name().value_or("");
        deviceType = topologyNode->iconDeviceType();
    }
    // Built once, from the node's type at construction; refreshDidAnswer does not rebuild it, so a
    // node whose type changes keeps its first layout.
    buildTableModel();
}

KSDLDeviceDetailsViewModel::~KSDLDeviceDetailsViewModel() {
    // Stops a pending timer and cancels a request in flight when the model goes away.
    if (refreshTimer_) refreshTimer_->invalidate();
    if (auto token = operationToken_.lock()) token->cancel();
}

void KSDLDeviceDetailsViewModel::buildTableModel() {
    tableModel_.clear();
    const auto type = topologyNode ? topologyNode->deviceType() : KSTopologyNodeDeviceTypeUnknown;
    // Harbex and Skyrel nodes get no Configuration section, so they have no name or icon rows to
    // tap.
    if (type != KSTopologyNodeDeviceTypeHarbex && type != KSTopologyNodeDeviceTypeSkyrel) {
        auto configuration = tableModel_.addSectionWithId(KSDLDeviceDetailsSectionIdConfiguration);
        configuration->addCellWithId(KSDLDeviceDetailsCellIdName);
        configuration->addCellWithId(KSDLDeviceDetailsCellIdIcon);
    }
    auto information = tableModel_.addSectionWithId(KSDLDeviceDetailsSectionIdInformation);
    // Worked layouts: Harbex gives one section with DeviceType, IPv4 and external IPv4, and Skyrel
    // one with DeviceType, IPv4 and ConnectedTo. Any other known type gives Configuration (Name,
    // Icon) plus Information with DeviceType and five address and link rows. No node, or an
    // unknown type, gives the same minus DeviceType.
    if (type != KSTopologyNodeDeviceTypeUnknown) information->addCellWithId(KSDLDeviceDetailsCellIdDeviceType);
    switch (type) {
        case KSTopologyNodeDeviceTypeSkyrel:
            information->addCellWithId(KSDLDeviceDetailsCellIdIPv4Address);
            information->addCellWithId(KSDLDeviceDetailsCellIdConnectedTo);
            break;
        case KSTopologyNodeDeviceTypeHarbex:
            information->addCellWithId(KSDLDeviceDetailsCellIdIPv4Address);
            information->addCellWithId(KSDLDeviceDetailsCellIdExternalIPv4Address);
            break;
        default:
            for (auto id : {KSDLDeviceDetailsCellIdIPv4Address, KSDLDeviceDetailsCellIdIPv6Address,
                            KSDLDeviceDetailsCellIdMACAddress, KSDLDeviceDetailsCellIdConnectedTo,
                            KSDLDeviceDetailsCellIdConnection}) {
                information->addCellWithId(id);
            }
            break;
    }
}

std::string KSDLDeviceDetailsViewModel::nodeKey() const {
    // Empty when there is no node or it has no key; renaming and the type change pass this on as
    // the node key.
    return topologyNode ? topologyNode->key().value_or("") : std::string();
}

void KSDLDeviceDetailsViewModel::modelDidChange() {
    if (onModelDidChange) {
        // The copy is called, so the handler may reassign onModelDidChange while it runs.
        auto callback = onModelDidChange;
        callback();
    }
}

// --- table ---

std::optional<std::string> KSDLDeviceDetailsViewModel::titleForSection(std::int64_t section) const {
    // Section ids other than Information and Configuration get no title.
    switch (tableModel_.sectionIdForIndex(section)) {
        case KSDLDeviceDetailsSectionIdInformation: return text("deviceDetailsInformationHeader");
        case KSDLDeviceDetailsSectionIdConfiguration: return text("deviceDetailsConfigurationHeader");
        default: return std::nullopt;
    }
}

std::string KSDLDeviceDetailsViewModel::reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) const {
    // Only the icon row uses the carousel cell; every other id, including unknown ones, maps to
    // the key-value cell.
    return tableModel_.cellIdForIndexPath(indexPath) == KSDLDeviceDetailsCellIdIcon ? kIconCellIdentifier
                                                                                     : kKeyValueCellIdentifier;
}

std::optional<std::string> KSDLDeviceDetailsViewModel::marketingName() const {
    if (!topologyNode) return std::nullopt;
    return KSDeviceTypeCellConfigurator::marketingNameForDeviceType(topologyNode->deviceType(), services);
}

std::string KSDLDeviceDetailsViewModel::wlanRangeDescriptionForRange(std::uint64_t range) {
    switch (range) {
        case KSTopologyNodeWLANRange24ghz: return text("deviceDetailsInformationValue24GHz");
        case KSTopologyNodeWLANRange5ghz: return text("deviceDetailsInformationValue5GHz");
        // Any range other than 2.4 GHz and 5 GHz shows a dash.
        default: return "-";
    }
}

std::string KSDLDeviceDetailsViewModel::wrapIPv6Address(const std::string& address) {
    return KSTopologyNodeInformationSectionModel::wrapIPv6Address(address);
}

std::shared_ptr<KSDLDeviceIconsCarouselViewModel> KSDLDeviceDetailsViewModel::iconViewModel() {
    // Built on first use from the icon type at that moment; later type changes reach it only
    // through setCurrentDeviceType.
    if (!iconViewModel_) {
        iconViewModel_ = std::make_shared<KSDLDeviceIconsCarouselViewModel>(
            deviceType, services ? services->deviceIconsCache() : nullptr);
        // Weak self, because this model owns the carousel model and a strong capture would form a
        // cycle.
        std::weak_ptr<KSDLDeviceDetailsViewModel> weakSelf = weak_from_this();
        iconViewModel_->onDeviceIconDidSelect = [weakSelf] {
            if (auto self = weakSelf.lock()) self->carouselIconDidSelect();
        };
    }
    return iconViewModel_;
}

std::shared_ptr<KSDLDeviceDetailsExternalIPViewModel> KSDLDeviceDetailsViewModel::externalIPViewModel() {
    if (!externalIPViewModel_) {
        externalIPViewModel_ = KSDLDeviceDetailsExternalIPViewModel::make(services);
        std::weak_ptr<KSDLDeviceDetailsViewModel> weakSelf = weak_from_this();
        // Only the first answer redraws; later ones show with the next redraw.
        externalIPViewModel_->onModelDidChange = [weakSelf] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->externalIPViewModel_->onModelDidChange = nullptr;
            self->modelDidChange();
        };
    }
    return externalIPViewModel_;
}

std::optional<std::string> KSDLDeviceDetailsViewModel::textValueForCellId(std::int64_t cellId) {
    // Rows that need no node are answered first, so the name, type and external address still show
    // without one.
    switch (cellId) {
        case KSDLDeviceDetailsCellIdDeviceType: return marketingName();
        case KSDLDeviceDetailsCellIdName: return deviceName;
        case KSDLDeviceDetailsCellIdExternalIPv4Address: {
            auto address = externalIPViewModel()->extIPv4Address();
            // Falls back to the session's external address while the helper has none yet.
            if (!address && services) address = services->session()->externalIPv4Address();
            return address;
        }
        default: break;
    }
    // Every remaining row reads the node, so without one they all return std::nullopt and show a
    // dash.
    if (!topologyNode) return std::nullopt;
    switch (cellId) {
        case KSDLDeviceDetailsCellIdIPv4Address: return topologyNode->ipv4Address();
        case KSDLDeviceDetailsCellIdIPv6Address: return topologyNode->ipv6Address();
        case KSDLDeviceDetailsCellIdMACAddress: return topologyNode->macAddress();
        case KSDLDeviceDetailsCellIdConnectedTo: return topologyNode->parentName();
        case KSDLDeviceDetailsCellIdConnection:
            if (topologyNode->linkType() == KSTopologyNodeLinkTypeWLAN) {
                return wlanRangeDescriptionForRange(topologyNode->wlanRange());
            }
            if (topologyNode->linkType() == KSTopologyNodeLinkTypeEthernet) {
                const auto port = topologyNode->ethernetPort();
                // NSNotFound or a negative port gives no text, which setupCell turns into a dash.
                if (port == NSNotFound || port < 0) return std::nullopt;
                // Ports are shown 1-based: port 0 is formatted into the localized text as 1.
                return KSFormat(text("deviceDetailsInformationValuePort"), port + 1);
            }
            return std::nullopt;
        default: return std::nullopt;
    }
}

void KSDLDeviceDetailsViewModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                           const platform::IndexPath& indexPath) {
    const auto cellId = tableModel_.cellIdForIndexPath(indexPath);
    if (cellId == KSDLDeviceDetailsCellIdIcon) {
        // The scroll flag is passed and then cleared, so only the first icon-cell configuration
        // after a type change or a reset scrolls the carousel.
        KSDLDeviceIconTableViewCellConfigurator::configureCell(cell, iconViewModel(), scrollToSelectedIcon);
        scrollToSelectedIcon = false;
        return;
    }
    auto value = textValueForCellId(cellId);
    const bool keepsNull = cellId == KSDLDeviceDetailsCellIdDeviceType || cellId == KSDLDeviceDetailsCellIdName;
    // Missing or empty values become a dash, except on the type and name rows, which pass
    // std::nullopt or empty text through.
    if (!keepsNull && (!value || value->empty())) value = std::string("-");
    std::string key;
    bool selectable = false;
    bool multiline = false;
    switch (cellId) {
        case KSDLDeviceDetailsCellIdDeviceType: key = text("deviceDetailsInformationDeviceType"); break;
        case KSDLDeviceDetailsCellIdName:
            key = text("deviceDetailsInformationLabelName");
            // Among the key-value rows, only the name row is marked selectable.
            selectable = true;
            break;
        case KSDLDeviceDetailsCellIdExternalIPv4Address: key = text("deviceDetailsInformationExtIPv4Address"); break;
        case KSDLDeviceDetailsCellIdIPv4Address: key = text("deviceDetailsInformationLabelIPAddress"); break;
        case KSDLDeviceDetailsCellIdIPv6Address:
            key = text("deviceDetailsInformationLabelIPv6");
            // value always holds text here because the IPv6 row is not exempt from the dash; the
            // wrapped address needs a multiline layout.
            value = wrapIPv6Address(*value);
            multiline = true;
            break;
        case KSDLDeviceDetailsCellIdMACAddress: key = text("deviceDetailsInformationLabelMacAddress"); break;
        case KSDLDeviceDetailsCellIdConnectedTo: key = text("deviceDetailsInformationLabelConnectedTo"); break;
        case KSDLDeviceDetailsCellIdConnection: {
            const auto link = topologyNode ? topologyNode->linkType() : KSTopologyNodeLinkTypeUnknown;
            if (link == KSTopologyNodeLinkTypeWLAN) key = text("deviceDetailsInformationLabelWlan");
            // Other link types leave the label empty.
            if (link == KSTopologyNodeLinkTypeEthernet) key = text("deviceDetailsInformationLabelEthernet");
            break;
        }
        // Unknown cell ids leave the dequeued cell untouched.
        default: return;
    }
    KSDLDeviceInformationCellConfigurator::configureCell(cell, key, value, selectable, multiline);
}

bool KSDLDeviceDetailsViewModel::isRowSelectableForIndexPath(const platform::IndexPath& indexPath) const {
    const auto cellId = tableModel_.cellIdForIndexPath(indexPath);
    return cellId == KSDLDeviceDetailsCellIdName || cellId == KSDLDeviceDetailsCellIdIcon;
}

void KSDLDeviceDetailsViewModel::selectRowAtIndexPath(const platform::IndexPath& indexPath) {
    std::weak_ptr<KSDLDeviceDetailsViewModel> weakSelf = weak_from_this();
    switch (tableModel_.cellIdForIndexPath(indexPath)) {
        case KSDLDeviceDetailsCellIdName: {
            // Analytics fires before the delegate check, so a tap is reported even when no
            // delegate is left.
            if (onRenameDidPress) onRenameDidPress();
            auto owner = delegate.lock();
            if (!owner) return;
            owner->deviceDetailsRenameDidPressWithCurrentName(deviceName, nodeKey(), [weakSelf](std::optional<std::string> name) {
                auto self = weakSelf.lock();
                if (!self) return;
                // A std::nullopt name keeps the old name, but the screen still redraws.
                if (name) self->deviceName = *name;
                self->modelDidChange();
            });
            break;
        }
        case KSDLDeviceDetailsCellIdIcon: {
            if (onChangeIconDidPress) onChangeIconDidPress();
            auto owner = delegate.lock();
            if (!owner) return;
            owner->deviceDetailsChangeTypeDidPressWithCurrentType(
                deviceType.value_or(""), nodeKey(), [weakSelf](std::optional<std::string> type) {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    // A returned type updates the stored type and the carousel, and makes the next
                    // icon-cell configuration scroll to it.
                    if (type) {
                        self->scrollToSelectedIcon = true;
                        self->deviceType = type;
                        self->iconViewModel()->setCurrentDeviceType(type);
                    }
                    self->modelDidChange();
                });
            break;
        }
        default: break;
    }
}

bool KSDLDeviceDetailsViewModel::isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) {
    // Copy works on the raw value, so rows shown only as a dash, and the icon row, which has no
    // text, are not copyable.
    const auto value = textValueForCellId(tableModel_.cellIdForIndexPath(indexPath));
    return value && !value->empty();
}

void KSDLDeviceDetailsViewModel::copyItemAtIndexPath(const platform::IndexPath& indexPath) {
    const auto value = textValueForCellId(tableModel_.cellIdForIndexPath(indexPath));
    if (value && !value->empty()) platform::Pasteboard::general().setString(*value);
}

// --- actions ---

void KSDLDeviceDetailsViewModel::backBarButtonItemDidPress() {
    auto owner = delegate.lock();
    // Back does nothing unless the delegate declares that it handles Back.
    if (owner && owner->respondsToWizardNavigation(KSWizardNavigationCall::Back)) owner->wizardNavigationBackDidPress();
}

void KSDLDeviceDetailsViewModel::carouselIconDidSelect() {
    auto carousel = iconViewModel();
    if (auto cache = carousel->iconsCache()) {
        // The analytics name comes from the icons cache at the selected index; a missing cache or
        // name skips the report but not the save.
        if (auto name = cache->analyticsDeviceTypeByIndex(carousel->selectedIndex); name && onCarouselIconDidPress) {
            onCarouselIconDidPress(*name);
        }
    }
    saveDeviceTypeIfNeeded();
}

void KSDLDeviceDetailsViewModel::saveDeviceTypeIfNeeded() {
    auto carousel = iconViewModel();
    auto cache = carousel->iconsCache();
    const auto key = cache ? cache->deviceTypeByIndex(carousel->selectedIndex) : std::nullopt;
    // Nothing happens without a cache, when the selected index maps to no type, or when it equals
    // the carousel's current type, as when the icon already stored is tapped.
    if (!key || key == carousel->currentDeviceType()) return;
    auto owner = delegate.lock();
    if (!owner) return;
    // Refreshing stops before the change so that a refresh answer cannot overwrite deviceType
    // while the change runs.
    cancelRefreshingOfDeviceDetails();
    // The type leaves once the activity is up, in this model's flow.
    owner->deviceDetailsChangeIconShowActivityWithCompletion(ownFlow_.bind(
        weak_from_this(), [type = *key](KSDLDeviceDetailsViewModel& self) { self.sendDeviceType(type); }));
}

void KSDLDeviceDetailsViewModel::sendDeviceType(const std::string& type) {
    auto changer = services ? services->nodeTypeChanger() : nullptr;
    // A missing type changer is handled like a failed request: the loader hides and the error
    // overlay shows.
    if (!changer) return deviceTypeChangeDidFail(KSUILayerErrorOther);
    changer->changeNodeTypeWithKey(
        nodeKey(), type,
        ownFlow_.bind(weak_from_this(), [type](KSDLDeviceDetailsViewModel& self) { self.deviceTypeDidChange(type); }),
        ownFlow_.bind(weak_from_this(), [](KSDLDeviceDetailsViewModel& self, KSUILayerError error) {
            self.deviceTypeChangeDidFail(error);
        }));
}

void KSDLDeviceDetailsViewModel::deviceTypeDidChange(const std::string& type) {
    deviceType = type;
    // The stored type and the carousel update before the loader hides, and refreshing resumes only
    // from the hide completion; with no delegate it does not resume.
    iconViewModel()->setCurrentDeviceType(type);
    auto owner = delegate.lock();
    if (!owner) return;
    owner->deviceDetailsChangeIconHideActivityWithCompletion(ownFlow_.bind(
        weak_from_this(), [](KSDLDeviceDetailsViewModel& self) { self.scheduleRefreshingOfDeviceDetails(); }));
}

void KSDLDeviceDetailsViewModel::deviceTypeChangeDidFail(KSUILayerError error) {
    auto owner = delegate.lock();
    if (!owner) return;
    // The error overlay is requested only from the loader's hide completion. Refreshing stays
    // stopped until the screen reappears or a retry succeeds.
    owner->deviceDetailsChangeIconHideActivityWithCompletion(
        ownFlow_.bind(weak_from_this(), [error](KSDLDeviceDetailsViewModel& self) {
            if (auto owner = self.delegate.lock()) owner->deviceDetailsChangeIconShowError(error);
        }));
}

void KSDLDeviceDetailsViewModel::resetDeviceType() {
    // Moves the carousel selection back to the stored type after a failed change, and scrolls to
    // it on the next redraw.
    iconViewModel()->updateSelectedIndexForCurrentDeviceType();
    scrollToSelectedIcon = true;
    modelDidChange();
}

void KSDLDeviceDetailsViewModel::scheduleRefreshingOfDeviceDetails() {
    // Any pending timer is invalidated first, so at most one is armed.
    if (refreshTimer_) refreshTimer_->invalidate();
    // Armed as the screen appears, whichever flow is current then: the refresh belongs to this model's flow.
    refreshTimer_ = platform::Timer::scheduledTimer(
        kRefreshInterval, false,
        ownFlow_.bind(weak_from_this(),
                      [](KSDLDeviceDetailsViewModel& self, platform::Timer&) { self.performRefresh(); }));
}

void KSDLDeviceDetailsViewModel::cancelRefreshingOfDeviceDetails() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_ = nullptr;
    if (auto token = operationToken_.lock()) token->cancel();
}

void KSDLDeviceDetailsViewModel::performRefresh() {
    // The fired timer is dropped and any earlier request is cancelled, so only one answer is
    // awaited at a time.
    refreshTimer_ = nullptr;
    if (auto token = operationToken_.lock()) token->cancel();
    auto requester = services ? services->topologyNodeRequester() : nullptr;
    // Without a requester there is no request and no next timer, so refreshing stops silently.
    if (!requester) return;
    KSOwnFlowScope::Entered inFlow(ownFlow_);
    // A node with no key sends std::nullopt as the key. Success and failure both end in
    // refreshDidAnswer, a failure arriving as a null node, and the success's last value is unused.
    operationToken_ = requester->requestNodeWithKey(
        topologyNode ? topologyNode->key() : std::nullopt, KSTopologyNodeKeyTypeNodeKey,
        ownFlow_.bind(weak_from_this(),
                      [](KSDLDeviceDetailsViewModel& self, const std::shared_ptr<KSTopologyNode>& node, std::uint64_t) {
                          self.refreshDidAnswer(node);
                      }),
        ownFlow_.bind(weak_from_this(),
                      [](KSDLDeviceDetailsViewModel& self, KSUILayerError) { self.refreshDidAnswer(nullptr); }));
}

void KSDLDeviceDetailsViewModel::refreshDidAnswer(const std::shared_ptr<KSTopologyNode>& node) {
    if (!node) {
        // A null node reports the error and does not reschedule, so refreshing stops until it is
        // scheduled again.
        if (auto owner = delegate.lock()) owner->deviceDetailsRefreshError();
        return;
    }
    topologyNode = node;
    deviceName = node->name().value_or("");
    deviceType = node->iconDeviceType();
    const auto type = node->deviceType();
    // Only Unknown, Meshel and Vidora nodes move the carousel's current type to the refreshed icon
    // type; for other types deviceType changes while the carousel keeps its own.
    if (type == KSTopologyNodeDeviceTypeUnknown || type == KSTopologyNodeDeviceTypeMeshel ||
        type == KSTopologyNodeDeviceTypeVidora) {
        iconViewModel()->setCurrentDeviceType(deviceType);
    }
    modelDidChange();
    // The next refresh is timed from this answer, not from the previous timer.
    scheduleRefreshingOfDeviceDetails();
}

}  // namespace kestrune
