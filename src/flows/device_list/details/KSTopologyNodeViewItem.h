#pragma once
// A flat copy of one topology node, as the node details show it: taken at creation and at each update, so the
// details never walk the topology answer while drawing. Name and icon may be changed in place after a rename
// or an icon change (the section models hold the same object and show the change at the next reload).
//
//   auto item = std::make_shared<KSTopologyNodeViewItem>(*node);
//   item->deviceName = "Tablet-2";
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/KSTopologyNode.h"

namespace kestrune {

class KSTopologyNodeViewItem {
public:
    explicit KSTopologyNodeViewItem(const KSTopologyNode& node) { updateTopologyNode(node); }
    void updateTopologyNode(const KSTopologyNode& node);

    /// Short date and time, relative ("Today, 3:04 PM"), one formatter for the whole process.
    static std::string formattedLastConnection(platform::Date date);

    std::optional<std::string> deviceName;
    std::optional<std::string> iconDeviceType;
    std::optional<std::string> key;
    std::optional<std::string> ipv4Address;
    std::optional<std::string> ipv6Address;
    std::optional<std::string> macAddress;
    std::optional<std::string> parentName;
    std::uint64_t deviceType = KSTopologyNodeDeviceTypeUnknown;
    std::uint64_t wlanRange = KSTopologyNodeWLANRangeUnknown;
    std::uint64_t linkType = KSTopologyNodeLinkTypeUnknown;
    std::int64_t ethernetPort = NSNotFound;
    bool active = false;
    std::int64_t wlanSignalQuality = 0;
    std::uint64_t pairingState = KSTopologyNodePairingStateUnknown;
    std::optional<std::string> lastConnection;
};

}  // namespace kestrune
