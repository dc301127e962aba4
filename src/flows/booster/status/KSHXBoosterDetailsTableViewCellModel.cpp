#include "flows/booster/status/KSHXBoosterDetailsTableViewCellModel.h"

#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

std::string KSHXBoosterDetailsTableViewCellModel::title() const { return text("boosterStatusSkyrelTitle"); }

std::string KSHXBoosterDetailsTableViewCellModel::statusKey() const { return text("txtLblLTEConnectionStatus") + ":"; }

std::optional<std::string> KSHXBoosterDetailsTableViewCellModel::statusValue() const {
    switch (mobileConnectionData ? mobileConnectionData->status() : 0) {
        case 1: return text("txtLblMobileConnectionStatusUp");
        case 0: return text("txtLblMobileConnectionStatusNotConnected");
        default: return std::nullopt;
    }
}

bool KSHXBoosterDetailsTableViewCellModel::connectedToAntenna() const {
    return mobileConnectionData && mobileConnectionData->status() == 1;
}

bool KSHXBoosterDetailsTableViewCellModel::connectionQualityIsGood() const {
    return connectedToAntenna() && mobileConnectionData->signalStrength() >= 3;
}

std::string KSHXBoosterDetailsTableViewCellModel::mobileSignalStrengthImageName() const {
    const std::uint64_t bars = mobileConnectionData ? mobileConnectionData->signalStrength() : 0;
    return "mobileSignalStrength" + std::to_string(bars >= 1 && bars <= 5 ? bars : 0);
}

std::string KSHXBoosterDetailsTableViewCellModel::homeConnectionLinkImageName() const {
    return homeConnectionViaEthernet ? "ethernetConnectionLine" : "wlanConnectionBottomLine";
}

}  // namespace kestrune
