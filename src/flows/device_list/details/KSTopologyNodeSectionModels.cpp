#include "flows/device_list/details/KSTopologyNodeSectionModels.h"

#include "client/KSServicesProvider.h"
#include "flows/device_list/details/KSDLDeviceInformationTableViewCell.h"
#include "flows/device_list/details/KSDeviceDetailsCells.h"
#include "services/KSDeviceIconsCache.h"
#include "support/KSAnalytics.h"
#include "support/KSFormat.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
std::string text(const std::string& key) { return KSCommonViewControllersFactory::localizedString(key); }
const char* const kKeyValue = KSDLDeviceInformationTableViewCell::kReuseIdentifier;
}  // namespace

// --- card ---

KSTopologyNodeConnectionStatusCardSectionModel::KSTopologyNodeConnectionStatusCardSectionModel(
    std::shared_ptr<KSTopologyNodeViewItem> item)
    : KSTopologyNodeSectionModel(std::move(item)) {
    fillRows();
}

bool KSTopologyNodeConnectionStatusCardSectionModel::cardConditionHolds(const KSTopologyNodeViewItem& item) {
    if (!item.active) return true;
    if (item.deviceType == KSTopologyNodeDeviceTypeMeshel && item.pairingState == KSTopologyNodePairingStateDiscovered) {
        return true;
    }
    return item.linkType == KSTopologyNodeLinkTypeWLAN && item.wlanSignalQuality == 4;
}

void KSTopologyNodeConnectionStatusCardSectionModel::fillRows() {
    tableModel.clear();
    tableModel.addCellId(0);
}

std::string KSTopologyNodeConnectionStatusCardSectionModel::reuseIdentifierForIndex(std::int64_t) {
    return KSConnectionStateCardTableViewCell::kReuseIdentifier;
}

void KSTopologyNodeConnectionStatusCardSectionModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                               std::int64_t) {
    if (item) KSConnectionStateCardCellConfigurator::configureCell(cell, *item);
}

void KSTopologyNodeConnectionStatusCardSectionModel::selectItemAtIndexPath(std::int64_t) {
    if (onConnectionCardDidPress) onConnectionCardDidPress();
}

// --- configuration ---

KSTopologyNodeConfigurationSectionModel::KSTopologyNodeConfigurationSectionModel(
    std::shared_ptr<KSTopologyNodeViewItem> item, std::shared_ptr<KSServicesProvider> services)
    : KSTopologyNodeSectionModel(std::move(item)), services_(std::move(services)) {
    fillRows();
}

bool KSTopologyNodeConfigurationSectionModel::isConfigurable(const KSTopologyNodeViewItem& item) {
    return item.deviceType != KSTopologyNodeDeviceTypeHarbex && item.deviceType != KSTopologyNodeDeviceTypeSkyrel;
}

std::optional<std::string> KSTopologyNodeConfigurationSectionModel::title() const {
    return text("deviceDetailsConfigurationHeader");
}

void KSTopologyNodeConfigurationSectionModel::fillRows() {
    tableModel.clear();
    if (!item || !isConfigurable(*item)) return;
    tableModel.addCellId(KSTopologyNodeConfigurationCellIdName);
    tableModel.addCellId(KSTopologyNodeConfigurationCellIdIcon);
}

std::string KSTopologyNodeConfigurationSectionModel::reuseIdentifierForIndex(std::int64_t index) {
    switch (cellIdForIndex(index)) {
        case KSTopologyNodeConfigurationCellIdName: return kKeyValue;
        case KSTopologyNodeConfigurationCellIdIcon: return KSDeviceIconTableViewCell::kReuseIdentifier;
        case KSTopologyNodeConfigurationCellIdLedBrightness: return "ledBrightness";
        default: return "";
    }
}

void KSTopologyNodeConfigurationSectionModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                        std::int64_t index) {
    KSDefaultTableSeparatorPolicy::configureCell(cell, index, numberOfCells());
    if (!item) return;
    switch (cellIdForIndex(index)) {
        case KSTopologyNodeConfigurationCellIdName:
            KSDLDeviceInformationCellConfigurator::configureCell(cell, text("deviceDetailsInformationLabelName"),
                                                                 item->deviceName, true, false);
            break;
        case KSTopologyNodeConfigurationCellIdIcon: {
            auto cache = services_ ? services_->deviceIconsCache() : nullptr;
            KSDLDeviceIconCellConfigurator::configureCell(cell, cache ? cache->iconForDeviceType(item->iconDeviceType)
                                                                      : nullptr);
            break;
        }
        default: break;
    }
}

void KSTopologyNodeConfigurationSectionModel::selectItemAtIndexPath(std::int64_t row) {
    const auto id = cellIdForIndex(row);
    if (id == KSTopologyNodeConfigurationCellIdName && onRenameDidPress) onRenameDidPress();
    if (id == KSTopologyNodeConfigurationCellIdIcon && onChangeIconDidPress) onChangeIconDidPress();
}

// --- information ---

KSTopologyNodeInformationSectionModel::KSTopologyNodeInformationSectionModel(
    std::shared_ptr<KSTopologyNodeViewItem> item, std::shared_ptr<KSServicesProvider> services,
    std::string analyticsState)
    : KSTopologyNodeSectionModel(std::move(item)), services_(std::move(services)),
      analyticsState_(std::move(analyticsState)) {
    fillRows();
}

std::optional<std::string> KSTopologyNodeInformationSectionModel::title() const {
    return text("deviceDetailsInformationHeader");
}

void KSTopologyNodeInformationSectionModel::fillRows() {
    tableModel.clear();
    tableModel.addSectionWithId(KSTableModelSectionIdDefault);
    if (!item) return;
    const auto type = item->deviceType;
    if (type == KSTopologyNodeDeviceTypeVidora) tableModel.addCellId(KSTopologyNodeInformationCellIdVidoraType);
    if (type >= KSTopologyNodeDeviceTypeHarbex && type <= KSTopologyNodeDeviceTypeSkyrel) {
        tableModel.addCellId(KSTopologyNodeInformationCellIdDeviceType);
    }
    const bool gateway = type == KSTopologyNodeDeviceTypeHarbex;
    if (item->active) {
        if (gateway) {
            tableModel.addCellId(KSTopologyNodeInformationCellIdIPv4);
            tableModel.addCellId(KSTopologyNodeInformationCellIdExternalIPv4);
            if (services_ && services_->session()->setHarbexStatusLED()) {
                tableModel.addCellId(KSTopologyNodeInformationCellIdStatusLED);
            }
        } else {
            for (auto id : {KSTopologyNodeInformationCellIdIPv4, KSTopologyNodeInformationCellIdIPv6,
                            KSTopologyNodeInformationCellIdMacAddress, KSTopologyNodeInformationCellIdConnectedTo,
                            KSTopologyNodeInformationCellIdConnection}) {
                tableModel.addCellId(id);
            }
        }
    } else if (!gateway) {
        tableModel.addCellId(KSTopologyNodeInformationCellIdLastSeen);
        tableModel.addCellId(KSTopologyNodeInformationCellIdMacAddress);
    }
}

std::string KSTopologyNodeInformationSectionModel::reuseIdentifierForIndex(std::int64_t index) {
    switch (cellIdForIndex(index)) {
        case KSTopologyNodeInformationCellIdDeviceType: return KSDeviceTypeTableViewCell::kReuseIdentifier;
        case KSTopologyNodeInformationCellIdStatusLED: return KSDeviceSwitchTableViewCell::kReuseIdentifier;
        case KSTableModelNotFound: return "";
        default: return kKeyValue;
    }
}

std::string KSTopologyNodeInformationSectionModel::wrapIPv6Address(const std::string& address) {
    std::string wrapped;
    for (char c : address) {
        wrapped += c;
        if (c == ':') wrapped += "\u200B";
    }
    return wrapped;
}

std::shared_ptr<KSDLDeviceDetailsExternalIPViewModel> KSTopologyNodeInformationSectionModel::externalIPViewModel() {
    if (!externalIPViewModel_) {
        externalIPViewModel_ = KSDLDeviceDetailsExternalIPViewModel::make(services_);
        std::weak_ptr<KSTopologyNodeInformationSectionModel> weakSelf = shared_from_this();
        // Only the first answer forces a reload; later ones show at the next reload.
        externalIPViewModel_->onModelDidChange = [weakSelf] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->externalIPViewModel_->onModelDidChange = nullptr;
            self->forceRefresh();
        };
    }
    return externalIPViewModel_;
}

std::shared_ptr<KSDLDeviceDetailsHXStatusLEDViewModel> KSTopologyNodeInformationSectionModel::ledViewModel() {
    if (!ledViewModel_) {
        ledViewModel_ = KSDLDeviceDetailsHXStatusLEDViewModel::make(services_);
        std::weak_ptr<KSTopologyNodeInformationSectionModel> weakSelf = shared_from_this();
        ledViewModel_->onModelDidChange = [weakSelf] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->ledViewModel_->onModelDidChange = nullptr;
            self->forceRefresh();
        };
    }
    return ledViewModel_;
}

void KSTopologyNodeInformationSectionModel::forceRefresh() {
    if (onForceRefreshModel) {
        auto callback = onForceRefreshModel;
        callback();
    }
}

std::optional<std::string> KSTopologyNodeInformationSectionModel::valueForCellId(std::int64_t cellId) {
    if (!item) return std::nullopt;
    switch (cellId) {
        case KSTopologyNodeInformationCellIdVidoraType: return text("vidora");
        case KSTopologyNodeInformationCellIdDeviceType:
            return KSDeviceTypeCellConfigurator::marketingNameForDeviceType(item->deviceType, services_);
        case KSTopologyNodeInformationCellIdIPv4: return item->ipv4Address;
        case KSTopologyNodeInformationCellIdIPv6: return item->ipv6Address;
        case KSTopologyNodeInformationCellIdExternalIPv4: {
            auto address = externalIPViewModel()->extIPv4Address();
            if (!address && services_) address = services_->session()->externalIPv4Address();
            return address;
        }
        case KSTopologyNodeInformationCellIdMacAddress: return item->macAddress;
        case KSTopologyNodeInformationCellIdConnectedTo: return item->parentName;
        case KSTopologyNodeInformationCellIdConnection:
            if (item->linkType == KSTopologyNodeLinkTypeWLAN) {
                if (item->wlanRange == KSTopologyNodeWLANRange5ghz) return text("deviceDetailsInformationValue5GHz");
                if (item->wlanRange == KSTopologyNodeWLANRange24ghz) return text("deviceDetailsInformationValue24GHz");
                return std::string("-");
            }
            if (item->linkType == KSTopologyNodeLinkTypeEthernet) {
                if (item->ethernetPort == NSNotFound) return std::string("-");
                return KSFormat(text("deviceDetailsInformationValuePort"), item->ethernetPort + 1);
            }
            return std::nullopt;
        case KSTopologyNodeInformationCellIdLastSeen: return item->lastConnection;
        case KSTopologyNodeInformationCellIdStatusLED:
            ledViewModel();
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<std::string> KSTopologyNodeInformationSectionModel::copyTextForIndex(std::int64_t index) {
    return valueForCellId(cellIdForIndex(index));
}

void KSTopologyNodeInformationSectionModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                      std::int64_t index) {
    KSDefaultTableSeparatorPolicy::configureCell(cell, index, numberOfCells());
    if (!item) return;
    const auto id = cellIdForIndex(index);
    const auto orDash = [](std::optional<std::string> value) {
        return value && !value->empty() ? value : std::optional<std::string>("-");
    };
    switch (id) {
        case KSTopologyNodeInformationCellIdVidoraType:
            KSDLDeviceInformationCellConfigurator::configureCell(cell, text("deviceDetailsInformationDeviceType"),
                                                                 valueForCellId(id));
            break;
        case KSTopologyNodeInformationCellIdDeviceType:
            KSDeviceTypeCellConfigurator::configureCell(cell, item->deviceType, services_);
            break;
        case KSTopologyNodeInformationCellIdIPv6: {
            auto value = valueForCellId(id);
            KSDLDeviceInformationCellConfigurator::configureCell(
                cell, text("deviceDetailsInformationLabelIPv6"),
                value && !value->empty() ? wrapIPv6Address(*value) : std::string("-"), false, true);
            break;
        }
        case KSTopologyNodeInformationCellIdStatusLED: {
            auto led = ledViewModel();
            KSDeviceSwitchCellConfigurator::configureCell(cell, text("deviceDetailsInformationLabelStatusLED"),
                                                          !led->autoSwitchOff(), led->modelReady() && !led->isChanging());
            if (auto switchCell = std::dynamic_pointer_cast<KSDeviceSwitchTableViewCell>(cell)) {
                std::weak_ptr<KSTopologyNodeInformationSectionModel> weakSelf = shared_from_this();
                switchCell->onValueDidChange = [weakSelf](bool on) {
                    if (auto self = weakSelf.lock()) self->statusLEDSwitchDidChange(on);
                };
            }
            break;
        }
        default: {
            std::string key;
            switch (id) {
                case KSTopologyNodeInformationCellIdIPv4: key = text("deviceDetailsInformationLabelIPAddress"); break;
                case KSTopologyNodeInformationCellIdExternalIPv4: key = text("deviceDetailsInformationExtIPv4Address"); break;
                case KSTopologyNodeInformationCellIdMacAddress: key = text("deviceDetailsInformationLabelMacAddress"); break;
                case KSTopologyNodeInformationCellIdConnectedTo: key = text("deviceDetailsInformationLabelConnectedTo"); break;
                case KSTopologyNodeInformationCellIdLastSeen: key = text("deviceDetailsInformationLabelLastSeen"); break;
                case KSTopologyNodeInformationCellIdConnection:
                    if (item->linkType == KSTopologyNodeLinkTypeWLAN) key = text("deviceDetailsInformationLabelWlan");
                    if (item->linkType == KSTopologyNodeLinkTypeEthernet) key = text("deviceDetailsInformationLabelEthernet");
                    break;
                default: break;
            }
            // A link of unknown type has no value either: it shows "-" like every other empty row.
            KSDLDeviceInformationCellConfigurator::configureCell(cell, key, orDash(valueForCellId(id)));
            break;
        }
    }
}

void KSTopologyNodeInformationSectionModel::statusLEDSwitchDidChange(bool on) {
    KSAnalytics::sharedInstance()->reportAction(on ? "StatusLEDOn" : "StatusLEDOff", analyticsState_);
    std::weak_ptr<KSTopologyNodeInformationSectionModel> weakSelf = shared_from_this();
    ledViewModel()->changeAutoSwitchOff(!on, [weakSelf](bool) {
        // Answered: the switch is live again, and shows the gateway's setting (the old one when it refused).
        if (auto self = weakSelf.lock()) self->forceRefresh();
    });
    forceRefresh();  // not live while the change is on its way
}

// --- help ---

KSTopologyNodeHelpSectionModel::KSTopologyNodeHelpSectionModel(std::shared_ptr<KSTopologyNodeViewItem> item,
                                                               std::shared_ptr<KSServicesProvider> services)
    : KSTopologyNodeSectionModel(std::move(item)), services_(std::move(services)) {
    fillRows();
}

bool KSTopologyNodeHelpSectionModel::hasHelp(const KSTopologyNodeViewItem& item) {
    return item.deviceType >= KSTopologyNodeDeviceTypeHarbex && item.deviceType <= KSTopologyNodeDeviceTypeVidora;
}

std::optional<std::string> KSTopologyNodeHelpSectionModel::title() const { return text("deviceDetailsHelpHeader"); }

void KSTopologyNodeHelpSectionModel::fillRows() {
    tableModel.clear();
    if (!item || !hasHelp(*item)) return;
    if (item->deviceType == KSTopologyNodeDeviceTypeMeshel || item->deviceType == KSTopologyNodeDeviceTypeSkyrel) {
        tableModel.addCellId(KSTopologyNodeHelpCellIdLedBehaviour);
    }
    tableModel.addCellId(KSTopologyNodeHelpCellIdLink);
}

std::pair<std::string, std::string> KSTopologyNodeHelpSectionModel::helpKeys() const {
    if (!item) return {};
    switch (item->deviceType) {
        case KSTopologyNodeDeviceTypeHarbex: {
            static const char* const names[] = {"deviceDetailsHelpHx2", "deviceDetailsHelpHxZ", "deviceDetailsHelpMedian",
                                                "deviceDetailsHelpPetite"};
            const auto model = services_ ? services_->gatewayConnector()->gatewayType() : 0;
            if (model > 3) return {};
            return {names[model], std::string(names[model]) + "Url"};
        }
        case KSTopologyNodeDeviceTypeMeshel: return {"deviceDetailsHelpWlan", "deviceDetailsHelpWlanUrl"};
        case KSTopologyNodeDeviceTypeSkyrel: return {"deviceDetailsHelpBooster", "deviceDetailsHelpBoosterUrl"};
        case KSTopologyNodeDeviceTypeVidora: return {"deviceDetailsHelpVidora", "deviceDetailsHelpVidoraUrl"};
        default: return {};
    }
}

std::string KSTopologyNodeHelpSectionModel::reuseIdentifierForIndex(std::int64_t) { return kKeyValue; }

void KSTopologyNodeHelpSectionModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t index) {
    KSDefaultTableSeparatorPolicy::configureCell(cell, index, numberOfCells());
    const auto id = cellIdForIndex(index);
    std::string key;
    if (id == KSTopologyNodeHelpCellIdLedBehaviour) key = text("deviceDetailsHelpLed");
    if (id == KSTopologyNodeHelpCellIdLink) {
        const auto keys = helpKeys();
        key = keys.first.empty() ? "" : text(keys.first);
    }
    KSDLDeviceInformationCellConfigurator::configureCell(cell, key, std::nullopt, true, false);
}

void KSTopologyNodeHelpSectionModel::selectItemAtIndexPath(std::int64_t row) {
    const auto id = cellIdForIndex(row);
    if (id == KSTopologyNodeHelpCellIdLink && onHelpDidPress) {
        const auto keys = helpKeys();
        onHelpDidPress(keys.second.empty() ? "" : text(keys.second));
    }
    if (id == KSTopologyNodeHelpCellIdLedBehaviour && onLedBehaviourDidPress && item) {
        onLedBehaviourDidPress(item->deviceType);
    }
}

}  // namespace kestrune
