#pragma once
// Performs one HTTP exchange with the gateway and classifies it: 200 with JSON, 401, a time-out, another
// transport failure (split by whether the gateway is reachable over Wi-Fi), a body that is no JSON, any other
// status. The completion runs on the URL session's queue.
#include <functional>
#include <string>
#include <memory>
#include <optional>

#include "gateway/KSRequestResult.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/URLRequest.h"

namespace platform {
class URLSession;
class URLSessionDataTask;
}

namespace kestrune {

class KSGatewayConnector;

class KSHTTPRequestSender : public std::enable_shared_from_this<KSHTTPRequestSender> {
public:
    using Completion = std::function<void(std::uint64_t result, std::optional<platform::JSON> answer)>;

    KSHTTPRequestSender(std::shared_ptr<platform::URLSession> urlSession, std::weak_ptr<KSGatewayConnector> connector);

    /// `inspector` (may be null) sees a parsed answer before any line about it is logged. Answers the running
    /// exchange (null when none could be made: the completion has run with FailedOther); cancelling it ends the
    /// exchange at once, and the completion runs with Cancelled.
    std::shared_ptr<platform::URLSessionDataTask> sendHTTPRequest(const platform::URLRequest& request, std::function<void(const platform::JSON&)> inspector,
                         Completion completion);

private:
    std::shared_ptr<platform::URLSession> urlSession_;
    std::weak_ptr<KSGatewayConnector> connector_;
};

}  // namespace kestrune
