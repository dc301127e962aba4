#include "platform/foundation/HTTPCookie.h"

#include <string_view>

namespace platform {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Whether the text after a comma starts a new cookie: blanks, a name, blanks, then "=". The comma of an
// Expires date ("Wed, 21 Oct 2015 07:28:00 GMT") is followed by a day number and a blank, never by "=".
bool startsCookie(std::string_view rest) {
    size_t i = 0;
    while (i < rest.size() && isBlank(rest[i])) ++i;
    const size_t nameStart = i;
    while (i < rest.size() && rest[i] != '=' && rest[i] != ';' && rest[i] != ',' && !isBlank(rest[i])) ++i;
    if (i == nameStart) return false;
    while (i < rest.size() && isBlank(rest[i])) ++i;
    return i < rest.size() && rest[i] == '=';
}

std::vector<std::string_view> splitCookies(std::string_view value) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == ',' && startsCookie(value.substr(i + 1))) {
            pieces.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(value.substr(start));
    return pieces;
}

std::string defaultPathOf(const URL& url) {
    const std::string path = url.path();
    const auto slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == 0 || slash == std::string::npos) return "/";
    return path.substr(0, slash);
}

}  // namespace

HTTPCookie::HTTPCookie(std::string name, std::string value, Attributes attributes, std::string defaultDomain,
                       std::string defaultPath)
    : name_(std::move(name)),
      value_(std::move(value)),
      attributes_(std::move(attributes)),
      defaultDomain_(std::move(defaultDomain)),
      defaultPath_(std::move(defaultPath)) {}

std::vector<HTTPCookie> HTTPCookie::cookiesWithResponseHeaderFields(const HTTPHeaderFields& fields, const URL& url) {
    std::vector<HTTPCookie> cookies;
    const std::string host = url.host();
    const std::string path = defaultPathOf(url);
    for (const auto& [field, headerValue] : fields) {
        if (!equalsIgnoringCase(field, "Set-Cookie")) continue;
        for (std::string_view text : splitCookies(headerValue)) {
            const auto semicolon = text.find(';');
            const auto pair = trim(text.substr(0, semicolon));
            const auto equals = pair.find('=');
            if (equals == std::string_view::npos) continue;
            const auto name = trim(pair.substr(0, equals));
            if (name.empty()) continue;
            const auto value = trim(pair.substr(equals + 1));

            Attributes attributes;
            std::string_view rest = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
            while (!rest.empty()) {
                const auto next = rest.find(';');
                const auto piece = trim(rest.substr(0, next));
                rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
                if (piece.empty()) continue;
                const auto attributeEquals = piece.find('=');
                if (attributeEquals == std::string_view::npos) {
                    attributes.emplace_back(std::string(piece), std::nullopt);
                } else {
                    attributes.emplace_back(std::string(trim(piece.substr(0, attributeEquals))),
                                            std::string(trim(piece.substr(attributeEquals + 1))));
                }
            }
            cookies.emplace_back(std::string(name), std::string(value), std::move(attributes), host, path);
        }
    }
    return cookies;
}

std::optional<std::string> HTTPCookie::attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes_) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

bool HTTPCookie::hasAttribute(std::string_view name) const {
    for (const auto& attribute : attributes_) {
        if (equalsIgnoringCase(attribute.first, name)) return true;
    }
    return false;
}

std::string HTTPCookie::domain() const {
    auto domain = attribute("Domain");
    return domain && !domain->empty() ? *domain : defaultDomain_;
}

std::string HTTPCookie::path() const {
    auto path = attribute("Path");
    return path && !path->empty() && path->front() == '/' ? *path : defaultPath_;
}

}  // namespace platform
