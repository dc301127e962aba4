#pragma once
// Lists the telephone handsets the device list shows: reads the DECT base state, the trunks and the handsets
// in sequence and keeps the active FXS and DECT handsets that have an outgoing line (DECT ones only while the
// base is on), each with its external number.
//
//   token = discoverer->discoverHandsetsWithSuccessHandler(
//       [](const std::vector<KSHandsetInformation>& handsets) { ... }, [](KSUILayerError error) { ... });
//
// Traps: the first failing request ends the discovery with its error; no partial list is handed out. A
// cancelled token reports nothing, whichever request is in flight.
#include <functional>
#include <memory>
#include <vector>

#include "gateway/KSAsyncOperation.h"
#include "gateway/KSRequestResult.h"
#include "requests/telephony/KSRequestDectBaseState.h"
#include "requests/telephony/KSRequestListHandsets.h"
#include "requests/telephony/KSRequestListTrunks.h"
#include "services/KSHandsetInformation.h"
#include "services/KSQueuedService.h"

namespace kestrune {

class KSHandsetsDiscovererOperation : public KSAsyncOperation {
public:
    using SuccessHandler = std::function<void(std::vector<KSHandsetInformation>)>;
    using FailureHandler = std::function<void(KSUILayerError)>;

    KSHandsetsDiscovererOperation(std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess,
                                  FailureHandler onFailure);
    void main() override;

    void requestListOfTrunksWithBaseStateRequest(const std::shared_ptr<KSRequestDectBaseState>& baseStateRequest);
    void requestListOfHandsetsWithTrunksRequest(const std::shared_ptr<KSRequestListTrunks>& trunksRequest,
                                                const std::shared_ptr<KSRequestDectBaseState>& baseStateRequest);
    static std::vector<KSHandsetInformation> composeListWithHandsetsRequest(const KSRequestListHandsets& handsetsRequest,
                                                                           const KSRequestListTrunks& trunksRequest,
                                                                           const KSRequestDectBaseState& baseStateRequest);

private:
    std::weak_ptr<KSHandsetsDiscovererOperation> weakSelf();
    void fail(std::int64_t result);

    const std::shared_ptr<KSGatewayConnector> connector_;
    const SuccessHandler onSuccess_;
    const FailureHandler onFailure_;
};

class KSHandsetsDiscoverer : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;
    std::shared_ptr<KSCancelableOperationProtocol> discoverHandsetsWithSuccessHandler(
        KSHandsetsDiscovererOperation::SuccessHandler successHandler,
        KSHandsetsDiscovererOperation::FailureHandler failureHandler);
};

}  // namespace kestrune
