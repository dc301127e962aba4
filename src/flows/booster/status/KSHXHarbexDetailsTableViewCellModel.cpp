#include "flows/booster/status/KSHXHarbexDetailsTableViewCellModel.h"

#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

KSHXHomeLinkType KSHXHarbexDetailsTableViewCellModel::linkType() const {
    return homeConnectionData ? homeConnectionData->linkType() : KSHXHomeLinkTypeUnknown;
}

KSHXHomeLinkQuality KSHXHarbexDetailsTableViewCellModel::linkQuality() const {
    return homeConnectionData ? homeConnectionData->linkQuality() : 0;
}

std::string KSHXHarbexDetailsTableViewCellModel::title() const { return text("boosterStatusHarbexTitle"); }

bool KSHXHarbexDetailsTableViewCellModel::connectionQualityIsGood() const { return linkQuality() < 2; }

std::optional<std::string> KSHXHarbexDetailsTableViewCellModel::wlanSignalStrengthImageName() const {
    switch (linkQuality()) {
        case 0: return std::string("wlanStrengthLevel3");
        case 1: return std::string("wlanStrengthLevel2");
        case 2: return std::string("wlanStrengthLevel1");
        case 3: return std::string("wlanStrengthLevel0");
        default: return std::nullopt;
    }
}

std::string KSHXHarbexDetailsTableViewCellModel::connectionImageName() const {
    return linkType() == KSHXHomeLinkTypeEthernet ? "ethernetConnectionLine" : "wlanConnectionTopLine";
}

bool KSHXHarbexDetailsTableViewCellModel::signalStrengthIsVisible() const {
    return linkType() == KSHXHomeLinkTypeWLAN;
}

std::string KSHXHarbexDetailsTableViewCellModel::connectionTypeKey() const {
    return text("txtLblHomeConnectionType") + ":";
}

std::string KSHXHarbexDetailsTableViewCellModel::connectionTypeValue() const {
    switch (linkType()) {
        case KSHXHomeLinkTypeWLAN: return text("txtLblHomeConnectionLinkTypeWLAN");
        case KSHXHomeLinkTypeEthernet: return text("txtLblHomeConnectionLinkTypeEthernet");
        default: return "-";
    }
}

std::string KSHXHarbexDetailsTableViewCellModel::statusKey() const {
    switch (linkType()) {
        case KSHXHomeLinkTypeWLAN: return text("txtLblHomeConnectionWLANSignalStrength") + ":";
        case KSHXHomeLinkTypeEthernet: return text("txtLblHomeConnectionConnectionStatus") + ":";
        default: return "";
    }
}

std::string KSHXHarbexDetailsTableViewCellModel::statusValue() const {
    switch (linkType()) {
        case KSHXHomeLinkTypeWLAN:
            return text(connectionQualityIsGood() ? "txtLblHomeConnectionLinkQualityGood"
                                                  : "txtLblHomeConnectionLinkQualityWeak");
        case KSHXHomeLinkTypeEthernet: return text("txtLblHomeConnectionEthernetStatus");
        default: return "";
    }
}

}  // namespace kestrune
