#include "flows/device_list/KSDLDetailsRouting.h"

namespace kestrune {

KSDLDetailsKind KSDLDetailsKindForItem(const KSDeviceListItem& item) {
    if (item.topologyNode()) return KSDLDetailsKindTopologyNode;
    if (item.vpnNode()) return KSDLDetailsKindVPNNode;
    if (item.handsetInformation()) return KSDLDetailsKindHandsetInformation;
    if (item.usbDevice()) return KSDLDetailsKindUSBDevice;
    return KSDLDetailsKindListItem;
}

// The details screens plug in here: one step per kind (node details, VPN client, handset, storage device and
// the older details of any other item). Until they exist a tapped row opens nothing.
std::optional<KSDLDetailsStep> KSDLMakeDetailsStep(KSDLDetailsKind, const KSDLDetailsRequest&) { return std::nullopt; }

}  // namespace kestrune
