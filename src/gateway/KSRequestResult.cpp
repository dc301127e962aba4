#include "gateway/KSRequestResult.h"

namespace kestrune {

std::string stringFromKSRequestResult(std::int64_t result) {
    switch (result) {
        case KSRequestResultSucceeded: return "KSRequestResultSucceeded";
        case KSRequestResultFailedParseResponse: return "KSRequestResultFailedParseResponse";
        case KSRequestResultFailedOther: return "KSRequestResultFailedOther";
        case KSRequestResultCancelled: return "KSRequestResultCancelled";
        case KSRequestResultAlreadyExecuted: return "KSRequestResultAlreadyExecuted";
        case KSRequestResultFailedNetwork: return "KSRequestResultFailedNetwork";
        case KSRequestResultFailedNetworkWLANUnreachable: return "KSRequestResultFailedNetworkWLANUnreachable";
        default: return "KSRequestResultUnknown";
    }
}

std::string stringFromKSRequestRetryPolicy(std::int64_t policy) {
    switch (policy) {
        case KSRequestRetryPolicyNormal: return "KSRequestRetryPolicyNormal";
        case KSRequestRetryPolicyNone: return "KSRequestRetryPolicyNone";
        default: return "KSRequestRetryPolicyUnknown";
    }
}

std::string stringFromKSUILayerError(std::int64_t error) {
    switch (error) {
        case KSUILayerErrorUnknown: return "KSUILayerErrorUnknown";
        case KSUILayerErrorCancelled: return "KSUILayerErrorCancelled";
        case KSUILayerErrorNotConnectedToWLAN: return "KSUILayerErrorNotConnectedToWLAN";
        case KSUILayerErrorNetwork: return "KSUILayerErrorNetwork";
        case KSUILayerErrorOther: return "KSUILayerErrorOther";
        default: return "KSUILayerErrorUnknown";
    }
}

std::string stringFromGatewayRequestOperationResult(std::uint64_t result) {
    switch (result) {
        case KSGatewayRequestOperationResultSucceeded: return "KSGatewayRequestOperationResultSucceeded";
        case KSGatewayRequestOperationResultCancelled: return "KSGatewayRequestOperationResultCancelled";
        case KSGatewayRequestOperationResultFailedOther: return "KSGatewayRequestOperationResultFailedOther";
        case KSGatewayRequestOperationResultFailedAuth: return "KSGatewayRequestOperationResultFailedAuth";
        case KSGatewayRequestOperationResultFailedParseResult: return "KSGatewayRequestOperationResultFailedParseResult";
        case KSGatewayRequestOperationResultFailedNetwork: return "KSGatewayRequestOperationResultFailedNetwork";
        case KSGatewayRequestOperationResultFailedTimeout: return "KSGatewayRequestOperationResultFailedTimeout";
        case KSGatewayRequestOperationResultFailedNetworkWLANUnreachable:
            return "KSGatewayRequestOperationResultFailedNetworkWLANUnreachable";
        default: return "KSGatewayRequestOperationResultUnknown";
    }
}

KSUILayerError uiLayerErrorFromRequestResult(std::int64_t result) {
    switch (result) {
        case KSRequestResultFailedOther: return KSUILayerErrorOther;
        case KSRequestResultCancelled: return KSUILayerErrorCancelled;
        case KSRequestResultFailedNetwork: return KSUILayerErrorNetwork;
        case KSRequestResultFailedNetworkWLANUnreachable: return KSUILayerErrorNotConnectedToWLAN;
        default: return KSUILayerErrorUnknown;
    }
}

KSRequestResult requestResultFromOperationResult(std::uint64_t result) {
    switch (result) {
        case KSGatewayRequestOperationResultSucceeded: return KSRequestResultSucceeded;
        case KSGatewayRequestOperationResultCancelled: return KSRequestResultCancelled;
        case KSGatewayRequestOperationResultFailedNetwork: return KSRequestResultFailedNetwork;
        case KSGatewayRequestOperationResultFailedNetworkWLANUnreachable:
            return KSRequestResultFailedNetworkWLANUnreachable;
        default: return KSRequestResultFailedOther;
    }
}

}  // namespace kestrune
