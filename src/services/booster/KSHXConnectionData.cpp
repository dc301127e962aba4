#include "requests/booster/KSRequestNetWWANDeviceInfo.h"
#include "requests/common/KSRequestTopology.h"
#include "services/booster/KSHXHomeConnectionData.h"
#include "services/booster/KSHXMobileConnectionData.h"

namespace kestrune {

// --- mobile link ---

std::shared_ptr<KSHXMobileConnectionData> KSHXMobileConnectionData::make(const KSRequestNetWWANDeviceInfo& request) {
    return std::make_shared<KSHXMobileConnectionData>(statusFrom(request), typeFrom(request), signalStrengthFrom(request));
}

std::shared_ptr<KSHXMobileConnectionData> KSHXMobileConnectionData::testInstance() {
    return std::make_shared<KSHXMobileConnectionData>(1, 1, 2);
}

std::uint64_t KSHXMobileConnectionData::statusFrom(const KSRequestNetWWANDeviceInfo& request) {
    return request.cellularStatus() == KSCellularStatusUp ? 1 : 0;
}

std::uint64_t KSHXMobileConnectionData::typeFrom(const KSRequestNetWWANDeviceInfo& request) {
    return request.cellularTechnology() == KSCellularTechnologyTypeLTE ? 1 : 0;
}

std::uint64_t KSHXMobileConnectionData::signalStrengthFrom(const KSRequestNetWWANDeviceInfo& request) {
    if (request.cellularStatus() != KSCellularStatusUp) return 0;
    const std::int64_t bars = request.numberOfMobileBars();
    return bars >= 1 && bars <= 5 ? static_cast<std::uint64_t>(bars) : 0;
}

// --- home link ---

std::shared_ptr<KSHXHomeConnectionData> KSHXHomeConnectionData::make(const KSRequestTopology& request) {
    const auto boosters = request.skyrelNodes();
    if (boosters.empty() || !boosters.front()) {
        return std::make_shared<KSHXHomeConnectionData>(0, std::nullopt, KSHXHomeLinkTypeUnknown, 0);
    }
    const KSTopologyNode& node = *boosters.front();
    return std::make_shared<KSHXHomeConnectionData>(networkStatusFrom(node), lanIPAddressFrom(node), linkTypeFrom(node),
                                                    linkQualityFrom(node));
}

std::shared_ptr<KSHXHomeConnectionData> KSHXHomeConnectionData::testInstance() {
    return std::make_shared<KSHXHomeConnectionData>(0, std::string("192.168.1.45"), KSHXHomeLinkTypeWLAN, 1);
}

KSHXHomeLinkQuality KSHXHomeConnectionData::homeConnectionLinkQualityForWLANSignalQuality(std::int64_t signalQuality) {
    if (signalQuality <= 1) return 0;
    if (signalQuality == 2) return 1;
    if (signalQuality == 3) return 2;
    return 3;
}

std::uint64_t KSHXHomeConnectionData::networkStatusFrom(const KSTopologyNode&) { return 0; }

std::optional<std::string> KSHXHomeConnectionData::lanIPAddressFrom(const KSTopologyNode& node) {
    return node.ipv4Address();
}

KSHXHomeLinkType KSHXHomeConnectionData::linkTypeFrom(const KSTopologyNode& node) {
    switch (node.linkType()) {
        case KSTopologyNodeLinkTypeWLAN: return KSHXHomeLinkTypeWLAN;
        case KSTopologyNodeLinkTypeEthernet: return KSHXHomeLinkTypeEthernet;
        default: return KSHXHomeLinkTypeUnknown;
    }
}

KSHXHomeLinkQuality KSHXHomeConnectionData::linkQualityFrom(const KSTopologyNode& node) {
    if (node.linkType() != KSTopologyNodeLinkTypeWLAN) return 0;
    return homeConnectionLinkQualityForWLANSignalQuality(node.wlanSignalQuality());
}

}  // namespace kestrune
