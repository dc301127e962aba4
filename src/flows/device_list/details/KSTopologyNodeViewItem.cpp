/*
 * Copies each field of a KSTopologyNode into the item's plain members, replacing every earlier
 * value, and turns the node's optional last-connection date into relative display text. The
 * constructor calls updateTopologyNode, so a new item and a refreshed one go through the same
 * copy.
 */
#include "flows/device_list/details/KSTopologyNodeViewItem.h"

namespace kestrune {

void KSTopologyNodeViewItem::updateTopologyNode(const KSTopologyNode& node) {
    deviceName = node.name();
    iconDeviceType = node.iconDeviceType();
    key = node.key();
    ipv4Address = node.ipv4Address();
    ipv6Address = node.ipv6Address();
    macAddress = node.macAddress();
    parentName = node.parentName();
    deviceType = node.deviceType();
    wlanRange = node.wlanRange();
    linkType = node.linkType();
    ethernetPort = node.ethernetPort();
    active = node.isActive();
    wlanSignalQuality = node.wlanSignalQuality();
    pairingState = node.pairingState();
    const auto date = node.lastConnection();
    // A node without a date clears lastConnection rather than keeping the text from an earlier
    // update.
    lastConnection = date ? std::optional<std::string>(formattedLastConnection(*date)) : std::nullopt;
}

std::string KSTopologyNodeViewItem::formattedLastConnection(platform::Date date) {
    return platform::DateFormatter::relativeDateTimeString(date);
}

}  // namespace kestrune
