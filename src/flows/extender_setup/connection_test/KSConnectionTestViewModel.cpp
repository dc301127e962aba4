#include "flows/extender_setup/connection_test/KSConnectionTestViewModel.h"

#include <utility>

#include "client/KSServicesProvider.h"
#include "gateway/KSBind.h"
#include "gateway/KSNetwork.h"
#include "model/KSTopologyNode.h"
#include "requests/common/KSRequestTopology.h"
#include "support/KSLogger.h"

namespace kestrune {

std::uint64_t KSConnectionTestViewModel::connectionTestStateForSignalQuality(std::int64_t quality) {
    switch (quality) {
        case 1:
        case 2:
            return KSConnectionTestStateVeryGood;
        case 3:
            return KSConnectionTestStateGood;
        case 4:
            return KSConnectionTestStatePoor;
        default:
            // 0 is "no value"; the scale has nothing else, and a test must always end with a result.
            return KSConnectionTestStateNoResult;
    }
}

void KSConnectionTestViewModel::testConnectionWithCompletion(std::function<void(std::uint64_t state)> completion) {
    cancelConnectionTest();
    auto request = std::make_shared<KSRequestTopology>(services->gatewayConnector(), KSRequestRetryPolicyNone);
    request_ = request;
    // Cancelled (by the test's own stop or a newer test, or because the flow ended): no result to show.
    using Self = KSConnectionTestViewModel;
    request->performRequestWithCompletion(
        ks_bindWeak(weak_from_this(), request, [request, completion](Self& self, std::int64_t result) {
            if (result == KSRequestResultCancelled) return;
            self.request_ = nullptr;
            std::uint64_t state = KSConnectionTestStateNoConnection;
            if (result == KSRequestResultSucceeded) {
                const auto address = KSNetwork::getLocalWifiIPWithFilterIPV4(true);
                if (auto node = request->nodeForIPAddress(address)) {
                    state = connectionTestStateForSignalQuality(node->locationFinderSignalQuality());
                } else {
                    KSLogInfo("Connection test: no node for the phone's address %@", address);
                }
            }
            if (completion) completion(state);
        }));
}

void KSConnectionTestViewModel::cancelConnectionTest() {
    if (auto request = std::exchange(request_, nullptr)) request->cancelRequest();
}

}  // namespace kestrune
