#pragma once
// Cookies read from an answer's "Set-Cookie" header fields. There is no cookie store: whoever needs a cookie
// reads it here and sends it back in a "Cookie" header of its own.
//
//   auto cookies = HTTPCookie::cookiesWithResponseHeaderFields(httpResponse->headerFieldList(), *url);
//   if (!cookies.empty()) use(cookies.front().name(), cookies.front().value());
//
// Accepts several "Set-Cookie" lines as well as one value with cookies joined by ", " (as
// HTTPURLResponse::allHeaderFields() gives them); a comma inside an Expires date does not split a cookie.
// Traps:
// - No domain or path filtering: a cookie for another domain is answered too (the remote tunnel is reached
//   through the loopback name, so a check against the URL's host would drop the gateway's cookie).
// - A piece without "=" or with an empty name is not a cookie and is skipped; an empty value is kept.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/URL.h"
#include "platform/foundation/URLRequest.h"

namespace platform {

class HTTPCookie {
public:
    /// (name, value) of each attribute after the first pair, in order; a flag ("HttpOnly") has no value.
    using Attributes = std::vector<std::pair<std::string, std::optional<std::string>>>;

    HTTPCookie(std::string name, std::string value, Attributes attributes, std::string defaultDomain,
               std::string defaultPath);

    /// Every cookie of every "Set-Cookie" field (any case), in order.
    static std::vector<HTTPCookie> cookiesWithResponseHeaderFields(const HTTPHeaderFields& fields, const URL& url);

    const std::string& name() const { return name_; }
    const std::string& value() const { return value_; }
    const Attributes& attributes() const { return attributes_; }
    /// The value of an attribute, any case; std::nullopt when absent or a flag.
    std::optional<std::string> attribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const;

    /// The Domain attribute, else the URL's host.
    std::string domain() const;
    /// The Path attribute, else the directory of the URL's path ("/" at least).
    std::string path() const;
    bool isSecure() const { return hasAttribute("Secure"); }
    bool isHTTPOnly() const { return hasAttribute("HttpOnly"); }

private:
    std::string name_;
    std::string value_;
    Attributes attributes_;
    std::string defaultDomain_;
    std::string defaultPath_;
};

}  // namespace platform
