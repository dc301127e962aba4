#pragma once
// What the status table's gateway row shows of the booster's home link (cable or Wi-Fi, and for Wi-Fi its
// quality). Every value is derived from the link data on each read; every text is already looked up.
//
//   auto model = std::make_shared<KSHXHarbexDetailsTableViewCellModel>(homeConnectionData);
//   model->connectionImageName();        // "wlanConnectionTopLine" for Wi-Fi, "ethernetConnectionLine" for cable
//   model->connectionQualityIsGood();    // link quality 0 or 1
//
// By link type:      Wi-Fi                          cable                               unknown
//   line image       "wlanConnectionTopLine"        "ethernetConnectionLine"            "wlanConnectionTopLine"
//   signal bars      shown                          hidden                              hidden
//   type value       Wi-Fi                          Ethernet                            "-"
//   status           signal strength: good / weak   connection status: connected        (empty)
//
// Trap: the quality only says something for Wi-Fi; a cable or unknown link has quality 0 and counts as good.
#include <memory>
#include <optional>
#include <string>

#include "services/booster/KSHXHomeConnectionData.h"

namespace kestrune {

class KSHXHarbexDetailsTableViewCellModel {
public:
    explicit KSHXHarbexDetailsTableViewCellModel(std::shared_ptr<KSHXHomeConnectionData> homeConnectionData)
        : homeConnectionData(std::move(homeConnectionData)) {}

    std::string title() const;
    /// Link quality below 2.
    bool connectionQualityIsGood() const;
    /// "wlanStrengthLevel3" (quality 0) down to "wlanStrengthLevel0" (quality 3); null for any other value.
    std::optional<std::string> wlanSignalStrengthImageName() const;
    std::string connectionImageName() const;
    bool signalStrengthIsVisible() const;
    /// The connection type's caption, with ":" after it.
    std::string connectionTypeKey() const;
    std::string connectionTypeValue() const;
    /// The status caption, with ":" after it; empty for an unknown link.
    std::string statusKey() const;
    std::string statusValue() const;

    const std::shared_ptr<KSHXHomeConnectionData> homeConnectionData;

private:
    KSHXHomeLinkType linkType() const;
    KSHXHomeLinkQuality linkQuality() const;
};

}  // namespace kestrune
