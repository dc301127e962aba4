#pragma once
// One login: POST "/ws" with "createContext" and the credentials; on success it answers the context id and the
// first cookie as "name=value". Made by the connector for each login.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/URLRequest.h"

namespace platform {
class URLSession;
class URLSessionDataTask;
}  // namespace platform

namespace kestrune {

class KSURLFormatter;

class KSContextRequester : public std::enable_shared_from_this<KSContextRequester> {
public:
    KSContextRequester(std::shared_ptr<platform::URLSession> urlSession, std::optional<std::string> username,
                       std::optional<std::string> password, std::shared_ptr<KSURLFormatter> urlFormatter);

    double requestTimeout() const { return requestTimeout_; }
    void setRequestTimeout(double seconds) { requestTimeout_ = seconds; }

    /// The login request, or null when no URL or body can be made.
    std::optional<platform::URLRequest> contextRequest() const;
    /// Starts the login; exactly one handler is called, on the URL session's queue (failure may come at once on
    /// the caller's thread when no request can be made). Answers the started task or null.
    std::shared_ptr<platform::URLSessionDataTask> requestContextWithSuccessHandler(
        std::function<void(const std::string& contextID, const std::string& cookie)> success,
        std::function<void()> failure);

private:
    std::shared_ptr<platform::URLSession> urlSession_;
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    std::shared_ptr<KSURLFormatter> urlFormatter_;
    double requestTimeout_ = 10.0;
};

}  // namespace kestrune
