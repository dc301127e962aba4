#pragma once
// An HTTP request, the answer's response and the error of a failed exchange.
//
//   URLRequest request(URL::fromString("http://gateway.home/ws"));
//   request.setHTTPMethod("POST");
//   request.setValueForHTTPHeaderField("application/json", "Content-Type");
//   request.setHTTPBody(body);                 // bytes, sent as they are
//   request.setTimeoutInterval(10.0);          // seconds on platform::Clock; 60 when never set
//   request.setHTTPShouldHandleCookies(false);
//
//   // in a completion: the response is a URLResponse; HTTP answers are HTTPURLResponse
//   if (auto http = std::dynamic_pointer_cast<HTTPURLResponse>(response)) {
//       http->statusCode();
//       http->valueForHTTPHeaderField("set-cookie");   // any case; repeated fields joined with ", "
//   }
//   if (error && error->domain == kURLErrorDomain && error->code == kURLErrorTimedOut) { ... }
//
// Traps:
// - Header names are matched without regard to case; setting a field that exists replaces its value in place.
// - A header value holding CR or LF is not sent (it could split the request).
// - A time-out of 0 or less means the default of 60 s when the request is sent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/URL.h"

namespace platform {

/// Header fields in order, each (name, value).
using HTTPHeaderFields = std::vector<std::pair<std::string, std::string>>;

/// True when `a` and `b` are equal without regard to ASCII case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

class URLRequest {
public:
    static constexpr TimeInterval kDefaultTimeoutInterval = 60.0;

    URLRequest() = default;
    explicit URLRequest(std::optional<URL> url, TimeInterval timeoutInterval = kDefaultTimeoutInterval)
        : url_(std::move(url)), timeoutInterval_(timeoutInterval) {}

    const std::optional<URL>& url() const { return url_; }
    void setURL(std::optional<URL> url) { url_ = std::move(url); }

    /// "GET" unless set.
    const std::string& httpMethod() const { return method_; }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }

    /// The value of a field, any case; std::nullopt when it is not set.
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
    /// Sets a field (replacing its value where it exists, in place); std::nullopt removes it.
    void setValueForHTTPHeaderField(std::optional<std::string> value, const std::string& field);
    /// Appends `value` to an existing field after ", ", or adds the field.
    void addValueForHTTPHeaderField(const std::string& value, const std::string& field);
    const HTTPHeaderFields& allHTTPHeaderFields() const { return headers_; }

    /// The body bytes; std::nullopt when there is none.
    const std::optional<std::string>& httpBody() const { return body_; }
    void setHTTPBody(std::optional<std::string> body) { body_ = std::move(body); }

    /// Seconds from resume until the exchange fails with kURLErrorTimedOut, on platform::Clock.
    TimeInterval timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(TimeInterval seconds) { timeoutInterval_ = seconds; }

    /// Whether a cookie store may add or take cookies; sessions here keep no cookies either way.
    bool httpShouldHandleCookies() const { return shouldHandleCookies_; }
    void setHTTPShouldHandleCookies(bool handle) { shouldHandleCookies_ = handle; }

private:
    std::optional<URL> url_;
    std::string method_ = "GET";
    HTTPHeaderFields headers_;
    std::optional<std::string> body_;
    TimeInterval timeoutInterval_ = kDefaultTimeoutInterval;
    bool shouldHandleCookies_ = true;
};

/// The response to a request. Not every response is an HTTP one; see HTTPURLResponse.
class URLResponse {
public:
    explicit URLResponse(std::optional<URL> url) : url_(std::move(url)) {}
    virtual ~URLResponse() = default;

    const std::optional<URL>& url() const { return url_; }
    /// One line for logs.
    virtual std::string description() const;

private:
    std::optional<URL> url_;
};

/// The response of an HTTP exchange: status code and header fields.
class HTTPURLResponse : public URLResponse {
public:
    /// `fields` as received, in order, one entry per header line (names as the server wrote them).
    HTTPURLResponse(std::optional<URL> url, int statusCode, HTTPHeaderFields fields, std::string httpVersion = "HTTP/1.1");

    int statusCode() const { return statusCode_; }
    const std::string& httpVersion() const { return httpVersion_; }
    /// One entry per field name, in order of first appearance; repeated fields joined with ", ".
    const HTTPHeaderFields& allHeaderFields() const { return joined_; }
    /// Every header line as received, repeated fields separate (what cookie parsing wants).
    const HTTPHeaderFields& headerFieldList() const { return raw_; }
    /// The joined value of a field, any case; std::nullopt when the answer has none.
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;

    std::string description() const override;

private:
    int statusCode_;
    std::string httpVersion_;
    HTTPHeaderFields raw_;
    HTTPHeaderFields joined_;
};

// --- errors ---

inline constexpr char kURLErrorDomain[] = "NSURLErrorDomain";

inline constexpr std::int64_t kURLErrorUnknown = -1;
inline constexpr std::int64_t kURLErrorCancelled = -999;
inline constexpr std::int64_t kURLErrorBadURL = -1000;
inline constexpr std::int64_t kURLErrorTimedOut = -1001;
inline constexpr std::int64_t kURLErrorUnsupportedURL = -1002;
inline constexpr std::int64_t kURLErrorCannotFindHost = -1003;
inline constexpr std::int64_t kURLErrorCannotConnectToHost = -1004;
inline constexpr std::int64_t kURLErrorNetworkConnectionLost = -1005;
inline constexpr std::int64_t kURLErrorNotConnectedToInternet = -1009;
inline constexpr std::int64_t kURLErrorBadServerResponse = -1011;

/// Why an exchange failed. `domain` is kURLErrorDomain for transport failures; other domains are possible.
struct URLError {
    std::string domain;
    std::int64_t code = kURLErrorUnknown;
    std::string localizedDescription;

    /// An error of kURLErrorDomain with the usual description of `code`.
    static URLError make(std::int64_t code);
    bool isURLDomain() const { return domain == kURLErrorDomain; }
};

}  // namespace platform
