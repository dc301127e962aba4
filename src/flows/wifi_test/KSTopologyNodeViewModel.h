#pragma once
// One row of a chain of topology nodes from the gateway down to the user's own device (the Wi-Fi test's
// chain, and the chain of the extender details): what the row shows (name, type text, icon, link lines, signal
// bars, weak mark) and where it stands in the chain. The class methods hold the rules; the rows are made by
// KSTopologyViewModel and filled into KSTopologyNodeTableViewCell by a configurator.
//
//   auto row = KSTopologyNodeViewModel::makeInstanceWithTopologyNode(node, child, "Harbex Zenith");
//   row->isPoorConnection;                        // only the Wi-Fi test's quality 3 is poor
//   auto device = row->makeDeviceInfo();          // what the suggestions are chosen for (null for a gateway)
//   auto parent = row->makeParentDeviceInfo();    // the nearest gateway or extender above a Wi-Fi row, or null
//
// The user's own device is the last node of a chain: its type text and icon come from the phone's interface
// idiom ("Your tablet" with the "tablet" icon on a pad, else "Your smartphone" with "smartphone").
//
// Traps:
// - The line below a row is drawn by the link type of the row beneath it (the child), not by the row's own.
// - A signal quality of 0 (no value) counts as the best quality 1: full bars and never poor.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flows/wifi_test/KSWTDeviceInfo.h"
#include "model/KSTopologyNode.h"

namespace kestrune {

enum KSTopologyNodePosition : std::uint64_t {
    KSTopologyNodePositionNone = 0,
    KSTopologyNodePositionHarbex = 1,
    KSTopologyNodePositionOther = 2,
    KSTopologyNodePositionUsersDevice = 3,
    KSTopologyNodePositionNotConnectedDevice = 4,
};

class KSTopologyNodeViewModel {
public:
    /// The row of node `node` with `childNode` below it (null for the last node, the user's own device) and the
    /// gateway's model name `harbexType` as the gateway row's type text.
    static std::shared_ptr<KSTopologyNodeViewModel> makeInstanceWithTopologyNode(
        const std::shared_ptr<KSTopologyNode>& node, const std::shared_ptr<KSTopologyNode>& childNode,
        const std::optional<std::string>& harbexType);
    /// The one row that stands for the user's device when it was not found: the phone's name, empty bars, poor.
    static std::shared_ptr<KSTopologyNodeViewModel> makeInstanceForNotConnectedDevice();

    /// 0 becomes 1; every other value stays.
    static std::int64_t normalizedSignalQualityFrom(std::int64_t signalQuality);
    /// 0 "wlanStrengthLevel0", 1 "wlanStrengthLevel3", 2 "wlanStrengthLevel2", 3 "wlanStrengthLevel1";
    /// "wlanStrengthLevel0" for anything else.
    static std::optional<std::string> signalStrengthImageNameForSignalQuality(std::int64_t signalQuality);
    /// True unless the quality is 1 or 2.
    static bool isSignalQualityPoorForSignalQuality(std::int64_t signalQuality);
    /// The gateway's and the extender's type texts; null for any other type.
    static std::optional<std::string> deviceTypeStringByType(std::uint64_t deviceType);
    /// "harbexOrion" for the gateway, "meshel" for an extender, null for any other type.
    static std::optional<std::string> deviceIconNameByType(std::uint64_t deviceType);
    /// "Your tablet" on a pad, "Your smartphone" on a phone, null for other idioms.
    static std::optional<std::string> deviceTypeStringOfUsersDevice();
    /// "tablet" on a pad, else "smartphone".
    static std::string deviceIconNameOfUsersDevice();
    /// Ethernet "ethernetConnectionLine", Wi-Fi "wlanConnectionTopLine" (top) or "wlanConnectionBottomLine"
    /// (bottom), null for an unknown link.
    static std::optional<std::string> linkImageNameForLinkType(std::uint64_t linkType, bool isTopLink);

    // --- DeviceInfo: what the suggestions of a weak row are chosen for ---
    /// 1 gateway, 2 extender, 0 for any other node type.
    static std::uint64_t deviceInfoTypeFromTopologyNodeDeviceType(std::uint64_t deviceType);
    /// 3 for the user's own device (found or not), else the mapping of the row's node type.
    static std::uint64_t deviceInfoTypeFromTopologyNodeViewModel(const KSTopologyNodeViewModel& viewModel);
    /// Null when the row is of type 0; else the row's name and type.
    std::shared_ptr<KSWTDeviceInfo> makeDeviceInfo() const;
    /// The nearest gateway or extender above a row with a Wi-Fi test quality other than 0; null otherwise.
    std::shared_ptr<KSWTDeviceInfo> makeParentDeviceInfo() const;

    std::shared_ptr<KSTopologyNode> topologyNode;
    std::string name;
    std::string typeDescription;
    std::string iconName;
    std::uint64_t position = KSTopologyNodePositionNone;
    std::optional<std::string> connectionToParentImageName;
    std::optional<std::string> connectionToChildImageName;
    bool isWirelessConnection = false;
    std::optional<std::string> wirelessSignalStrengthImageName;
    bool isPoorConnection = false;
    bool isUsersDevice = false;
};

}  // namespace kestrune
