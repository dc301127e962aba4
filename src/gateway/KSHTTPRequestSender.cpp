#include "gateway/KSHTTPRequestSender.h"

#include <nlohmann/json.hpp>

#include "gateway/KSGatewayConnector.h"
#include "platform/foundation/URLSession.h"
#include "support/KSLogger.h"

namespace kestrune {

KSHTTPRequestSender::KSHTTPRequestSender(std::shared_ptr<platform::URLSession> urlSession,
                                         std::weak_ptr<KSGatewayConnector> connector)
    : urlSession_(std::move(urlSession)), connector_(std::move(connector)) {}

std::shared_ptr<platform::URLSessionDataTask> KSHTTPRequestSender::sendHTTPRequest(
    const platform::URLRequest& request, std::function<void(const platform::JSON&)> inspector, Completion completion) {
    std::weak_ptr<KSHTTPRequestSender> weak = weak_from_this();
    auto task = urlSession_->dataTaskWithRequest(
        request, [weak, inspector, completion](std::optional<std::string> data,
                                               std::shared_ptr<platform::URLResponse> response,
                                               std::optional<platform::URLError> error) {
            // The answer is parsed once, before anything of it is logged, so that the request can register the
            // secrets it carries first.
            std::string parseError;
            std::optional<platform::JSON> parsed;
            if (data && !data->empty()) parsed = platform::JSONSerialization::JSONObjectWithData(*data, &parseError);
            if (parsed && inspector) inspector(*parsed);
            KSLogDebug("Response: %@", response ? response->description() : std::string("(null)"));
            KSLogDebug("ResponseError: %@", error ? std::optional<std::string>(error->localizedDescription) : std::nullopt);
            KSLogDebug("Data: %@", data);
            auto done = [&completion](std::uint64_t result) {
                if (completion) completion(result, std::nullopt);
            };
            auto self = weak.lock();
            if (!self) return done(KSGatewayRequestOperationResultCancelled);
            if (error) {
                if (error->isURLDomain() && error->code == platform::kURLErrorCancelled) {
                    KSLogDebug("The exchange was cancelled");
                    return done(KSGatewayRequestOperationResultCancelled);
                }
                if (error->isURLDomain() && error->code == platform::kURLErrorTimedOut) {
                    KSLogInfo(
                        "Response error is within NSURLErrorDomain and code is NSURLErrorTimedOut, refining error to "
                        "KSGatewayRequestOperationResultFailedTimeout");
                    return done(KSGatewayRequestOperationResultFailedTimeout);
                }
                if (error->isURLDomain()) {
                    auto connector = self->connector_.lock();
                    if (connector && connector->gatewayReachableByWLAN()) {
                        KSLogInfo(
                            "Response error is within NSURLErrorDomain and code is other, refining error to "
                            "KSGatewayRequestOperationResultFailedNetwork");
                        return done(KSGatewayRequestOperationResultFailedNetwork);
                    }
                    KSLogInfo(
                        "Not connected to WLAN, refining error to "
                        "KSGatewayRequestOperationResultFailedNetworkWLANUnreachable");
                    return done(KSGatewayRequestOperationResultFailedNetworkWLANUnreachable);
                }
                KSLogInfo("Response resulted in error (%@)", error->localizedDescription);
                return done(KSGatewayRequestOperationResultFailedOther);
            }
            auto http = std::dynamic_pointer_cast<platform::HTTPURLResponse>(response);
            if (!http) {
                KSLogInfo("Response is not NSHTTPURLResponse");
                return done(KSGatewayRequestOperationResultFailedOther);
            }
            if (http->statusCode() == 401) {
                KSLogDebug("HTTP response 401, access denied");
                return done(KSGatewayRequestOperationResultFailedAuth);
            }
            if (http->statusCode() == 200 && data && !data->empty()) {
                KSLogDebug("HTTP response 200, parsing data");
                if (!parsed) {
                    KSLogInfo("Could not parse JSON response. Error (%@)", parseError);
                    return done(KSGatewayRequestOperationResultFailedParseResult);
                }
                KSLogDebug("Response JSON parsed succesfully, request succeeded");
                if (completion) completion(KSGatewayRequestOperationResultSucceeded, std::move(parsed));
                return;
            }
            KSLogDebug("HTTP response %ld not handled", http->statusCode());
            return done(KSGatewayRequestOperationResultFailedOther);
        });
    if (!task) {
        KSLogInfo("Could not create NSURLSessionDataTask!");
        if (completion) completion(KSGatewayRequestOperationResultFailedOther, std::nullopt);
        return nullptr;
    }
    task->resume();
    return task;
}

}  // namespace kestrune
