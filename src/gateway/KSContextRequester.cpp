#include "gateway/KSContextRequester.h"

#include <nlohmann/json.hpp>

#include "gateway/KSGatewayConnector.h"
#include "gateway/KSURLFormatter.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/URLSession.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {

// The context id and cookie value of a login answer are secrets from the moment they arrive: register them
// before anything of the answer is logged.
void registerAnswerSecrets(const std::optional<std::string>& data, const std::shared_ptr<platform::URLResponse>& response) {
    auto logger = KSLogger::sharedInstance();
    if (data) {
        if (auto parsed = platform::JSONSerialization::JSONObjectWithData(*data)) {
            if (auto id = platform::stringValue(platform::objectForKeyList(*parsed, {"data", "contextID"})))
                logger->addSecret(*id);
        }
    }
    auto http = std::dynamic_pointer_cast<platform::HTTPURLResponse>(response);
    if (http && http->url()) {
        for (const auto& cookie : platform::HTTPCookie::cookiesWithResponseHeaderFields(http->headerFieldList(), *http->url()))
            logger->addSecret(cookie.value());
    }
}

}  // namespace

KSContextRequester::KSContextRequester(std::shared_ptr<platform::URLSession> urlSession,
                                       std::optional<std::string> username, std::optional<std::string> password,
                                       std::shared_ptr<KSURLFormatter> urlFormatter)
    : urlSession_(std::move(urlSession)),
      username_(std::move(username)),
      password_(std::move(password)),
      urlFormatter_(std::move(urlFormatter)) {}

std::optional<platform::URLRequest> KSContextRequester::contextRequest() const {
    platform::URLRequest request(urlFormatter_ ? urlFormatter_->urlForTemplate("http://%@/ws") : std::nullopt);
    request.setValueForHTTPHeaderField("X-Sah-Login", "Authorization");
    request.setValueForHTTPHeaderField(kKSGatewayContentType, "Content-Type");
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField(KSGatewayConnector::httpUserAgent(), "User-Agent");
    request.setHTTPShouldHandleCookies(false);
    if (requestTimeout_ != 0) {
        KSLogDebug("Setting HTTP request timeout to: %f", requestTimeout_);
        request.setTimeoutInterval(requestTimeout_);
    }
    platform::JSON parameters = platform::JSON::object();
    parameters["applicationName"] = "Kestrune";
    parameters["username"] = username_ ? platform::JSON(*username_) : platform::JSON(nullptr);
    parameters["password"] = password_ ? platform::JSON(*password_) : platform::JSON(nullptr);
    platform::JSON body = {{"service", "sah.Device.Information"}, {"method", "createContext"}, {"parameters", parameters}};
    auto data = platform::JSONSerialization::dataWithJSONObject(body);
    if (!data) {
        KSLogInfo("Can't create JSON, aborting");
        return std::nullopt;
    }
    request.setHTTPBody(*data);
    return request;
}

std::shared_ptr<platform::URLSessionDataTask> KSContextRequester::requestContextWithSuccessHandler(
    std::function<void(const std::string&, const std::string&)> success, std::function<void()> failure) {
    KSLogDebug("Retrieving context ID and cookie from gateway");
    auto request = contextRequest();
    if (!request || !request->url()) {
        KSLogDebug("Can't build the login request");
        if (failure) failure();
        return nullptr;
    }
    KSLogVerbose("Login request: %@", request->url()->absoluteString());
    auto task = urlSession_->dataTaskWithRequest(
        *request, [success, failure](std::optional<std::string> data, std::shared_ptr<platform::URLResponse> response,
                                     std::optional<platform::URLError> error) {
            registerAnswerSecrets(data, response);
            KSLogDebug("Response: %@", response ? response->description() : std::string("(null)"));
            KSLogDebug("ResponseError: %@", error ? std::optional<std::string>(error->localizedDescription) : std::nullopt);
            KSLogDebug("Data: %@", data);
            auto fail = [&failure] {
                if (failure) failure();
            };
            if (error) {
                KSLogInfo("Response resulted in error (%@)", error->localizedDescription);
                return fail();
            }
            auto http = std::dynamic_pointer_cast<platform::HTTPURLResponse>(response);
            if (!http) {
                KSLogInfo("Response is not NSHTTPURLResponse");
                return fail();
            }
            if (!data || data->empty() || http->statusCode() != 200) {
                KSLogDebug("HTTP response %ld not handled", http->statusCode());
                return fail();
            }
            std::string parseError;
            auto json = platform::JSONSerialization::JSONObjectWithData(*data, &parseError);
            if (!json) {
                KSLogInfo("Could not parse JSON response. Error (%@)", parseError);
                return fail();
            }
            auto setCookie = http->valueForHTTPHeaderField("Set-Cookie");
            if (!setCookie || setCookie->empty()) {
                KSLogInfo("Cookie string is empty!");
                return fail();
            }
            KSLogVerbose("Set-Cookie contents: %@", *setCookie);
            std::vector<platform::HTTPCookie> cookies;
            if (http->url()) cookies = platform::HTTPCookie::cookiesWithResponseHeaderFields(http->headerFieldList(), *http->url());
            if (!cookies.empty()) KSLogDebug("Cookie found, name=%@ value=%@", cookies[0].name(), cookies[0].value());
            if (cookies.empty() || cookies[0].name().empty() || cookies[0].value().empty()) {
                KSLogInfo("Cookie string is empty!");
                return fail();
            }
            auto contextID = platform::stringValue(platform::objectForKeyList(*json, {"data", "contextID"}));
            if (!contextID || contextID->empty()) {
                KSLogInfo("Context ID value is not found!");
                return fail();
            }
            const std::string cookie = KSFormat("%@=%@", cookies[0].name(), cookies[0].value());
            KSLogDebug("New contextID: %@", *contextID);
            KSLogDebug("New cookie: %@", cookie);
            if (success) success(*contextID, cookie);
        });
    if (!task) {
        KSLogInfo("Could not create NSURLSessionDataTask!");
        if (failure) failure();
        return nullptr;
    }
    task->resume();
    return task;
}

}  // namespace kestrune
