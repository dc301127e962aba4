#pragma once
// The result codes that every gateway call and every service passes around, and their names for log lines.
#include <cstdint>
#include <string>

namespace kestrune {

/// What a request's completion receives.
enum KSRequestResult : std::int64_t {
    KSRequestResultSucceeded = 0,
    KSRequestResultFailedParseResponse = 1,
    KSRequestResultFailedOther = 2,
    KSRequestResultCancelled = 3,
    KSRequestResultAlreadyExecuted = 4,
    KSRequestResultFailedNetwork = 5,
    KSRequestResultFailedNetworkWLANUnreachable = 6,
};

enum KSRequestRetryPolicy : std::int64_t {
    KSRequestRetryPolicyNormal = 0,  // two retries, 5 s apart, at once after a time-out
    KSRequestRetryPolicyNone = 1,    // one attempt
};

/// What screens show and what service failure callbacks receive.
enum KSUILayerError : std::int64_t {
    KSUILayerErrorUnknown = 0,
    KSUILayerErrorCancelled = 1,
    KSUILayerErrorNotConnectedToWLAN = 2,
    KSUILayerErrorNetwork = 3,
    KSUILayerErrorOther = 4,
};

/// The outcome of one request operation (one exchange, and the whole operation).
enum KSGatewayRequestOperationResult : std::uint64_t {
    KSGatewayRequestOperationResultSucceeded = 0,
    KSGatewayRequestOperationResultCancelled = 1,
    KSGatewayRequestOperationResultFailedOther = 2,
    KSGatewayRequestOperationResultFailedAuth = 3,
    KSGatewayRequestOperationResultFailedParseResult = 4,
    KSGatewayRequestOperationResultFailedNetwork = 5,
    KSGatewayRequestOperationResultFailedTimeout = 6,
    KSGatewayRequestOperationResultFailedNetworkWLANUnreachable = 7,
};

std::string stringFromKSRequestResult(std::int64_t result);
std::string stringFromKSRequestRetryPolicy(std::int64_t policy);
std::string stringFromKSUILayerError(std::int64_t error);
std::string stringFromGatewayRequestOperationResult(std::uint64_t result);

/// The error a screen shows for a request result.
KSUILayerError uiLayerErrorFromRequestResult(std::int64_t result);
/// The request result of an operation outcome (before the answer is read).
KSRequestResult requestResultFromOperationResult(std::uint64_t result);

}  // namespace kestrune
