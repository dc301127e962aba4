#pragma once
// What the status table's booster row shows of the booster's mobile link: connected to the antenna or not,
// its signal bars, and which line leads down to the gateway. Every text is already looked up.
//
//   auto model = std::make_shared<KSHXBoosterDetailsTableViewCellModel>(mobileConnectionData, homeViaCable);
//   model->connectionQualityIsGood();         // connected and 3 bars or more
//   model->mobileSignalStrengthImageName();   // "mobileSignalStrength0" .. "mobileSignalStrength5"
//
// Trap: a link that is not up is weak whatever its bar count; its status value is "not connected".
#include <memory>
#include <optional>
#include <string>

#include "services/booster/KSHXMobileConnectionData.h"

namespace kestrune {

class KSHXBoosterDetailsTableViewCellModel {
public:
    KSHXBoosterDetailsTableViewCellModel(std::shared_ptr<KSHXMobileConnectionData> mobileConnectionData,
                                         bool homeConnectionViaEthernet)
        : mobileConnectionData(std::move(mobileConnectionData)), homeConnectionViaEthernet(homeConnectionViaEthernet) {}

    std::string title() const;
    /// The status caption, with ":" after it.
    std::string statusKey() const;
    /// Up or not connected; null for a status of any other value.
    std::optional<std::string> statusValue() const;
    bool connectedToAntenna() const;
    bool connectionQualityIsGood() const;
    /// "mobileSignalStrength1" .. "mobileSignalStrength5" for 1 to 5 bars, "mobileSignalStrength0" otherwise.
    std::string mobileSignalStrengthImageName() const;
    /// "ethernetConnectionLine" when the booster reaches the gateway by cable, else "wlanConnectionBottomLine".
    std::string homeConnectionLinkImageName() const;

    const std::shared_ptr<KSHXMobileConnectionData> mobileConnectionData;
    const bool homeConnectionViaEthernet;
};

}  // namespace kestrune
