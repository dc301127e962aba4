/*
 * Builds the overview from one topology request. The constructor asks the request for each node
 * list once and keeps the results, so the accessors do no further walks of the answer. It then
 * joins the gateway and the extenders into the network-device list. Lookups by key go back to the
 * request on every call.
 */
#include "model/KSTopologyOverview.h"

#include "requests/common/KSRequestTopology.h"

namespace kestrune {

KSTopologyOverview::KSTopologyOverview(std::shared_ptr<KSRequestTopology> request) : request_(std::move(request)) {
    // A null request leaves every list empty and the gateway null; findTopologyNodeByKey then
    // returns null as well.
    if (!request_) return;
    meshels_ = request_->meshelNodes();
    pairedMeshels_ = request_->pairedMeshelNodes();
    offlineMeshels_ = request_->offlineMeshelNodes();
    skyrels_ = request_->skyrelNodes();
    harbex_ = request_->harbexNode();
    connectedDevicesViaEthernet_ = request_->allConnectedDevicesEthernet();
    connectedDevicesViaWLAN_ = request_->allConnectedDevicesWLAN();
    otherOfflineDevices_ = request_->otherOfflineDevices();
    connectedDevicesViaVPN_ = request_->vpnNodes();
    guestNetworkDevices_ = request_->guestNodes();
    // A missing gateway is skipped, so no null entry is added for it ahead of the extenders.
    if (harbex_) networkDevices_.push_back(harbex_);
    networkDevices_.insert(networkDevices_.end(), meshels_.begin(), meshels_.end());
    networkDevices_.insert(networkDevices_.end(), offlineMeshels_.begin(), offlineMeshels_.end());
}

std::shared_ptr<KSTopologyNode> KSTopologyOverview::findTopologyNodeByKey(const std::optional<std::string>& key,
                                                                          std::int64_t keyType) const {
    if (!request_ || !key) return nullptr;
    switch (keyType) {
        case KSTopologyNodeKeyTypeNodeKey:
            return request_->nodeForKey(key);
        case KSTopologyNodeKeyTypeIPv4Address:
            return request_->nodeForIPAddress(key);
        default:
            return nullptr;
    }
}

}  // namespace kestrune
