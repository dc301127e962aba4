#include "platform/foundation/URL.h"

namespace platform {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) {
    switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}
bool isPChar(char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@'; }

bool allowedIn(URLCharacterSet set, char c) {
    switch (set) {
    case URLCharacterSet::Path:
        return isPChar(c) || c == '/';
    case URLCharacterSet::PathSegment:
        return isPChar(c);
    case URLCharacterSet::Query:
    case URLCharacterSet::Fragment:
        return isPChar(c) || c == '/' || c == '?';
    case URLCharacterSet::QueryItem:
        return (isPChar(c) || c == '/' || c == '?') && c != '&' && c != '=' && c != '+' && c != ';';
    case URLCharacterSet::Host:
    case URLCharacterSet::User:
        return isUnreserved(c) || isSubDelim(c);
    case URLCharacterSet::Password:
        return isUnreserved(c) || isSubDelim(c) || c == ':';
    }
    return false;
}

// Every character of `text` is allowed by `set` or starts a well-formed "%XX" escape.
bool isValidPart(std::string_view text, URLCharacterSet set) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
            continue;
        }
        if (!allowedIn(set, c)) return false;
    }
    return true;
}

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAlpha(scheme[0])) return false;
    for (char c : scheme) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool isValidIPLiteral(std::string_view inside) {
    if (inside.empty()) return false;
    for (char c : inside) {
        if (!isHex(c) && c != ':' && c != '.') return false;
    }
    return true;
}

// Digits only, at most 65535; an empty port counts as none.
bool parsePort(std::string_view text, std::optional<int>& port) {
    if (text.empty()) {
        port.reset();
        return true;
    }
    if (text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (!isDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

std::string stripBrackets(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

std::string percentEncode(std::string_view text, URLCharacterSet allowed) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (allowedIn(allowed, c)) {
            out.push_back(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string percentEncodePathSegment(std::string_view segment) {
    return percentEncode(segment, URLCharacterSet::PathSegment);
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
        out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
        i += 2;
    }
    return out;
}

std::string percentDecodeLenient(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// --- URL ---

std::optional<URL> URL::fromString(const std::string& text) {
    // Only printable ASCII, and none of the characters that no part of a URL may hold.
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) return std::nullopt;
        switch (c) {
        case '<': case '>': case '"': case '{': case '}': case '|': case '\\': case '^': case '`':
            return std::nullopt;
        default:
            break;
        }
    }

    URL url;
    url.text_ = text;
    std::string_view rest = text;

    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto scheme = rest.substr(0, colon);
    if (!isValidScheme(scheme)) return std::nullopt;
    url.scheme_ = std::string(scheme);
    rest.remove_prefix(colon + 1);

    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        const auto fragment = rest.substr(hash + 1);
        if (!isValidPart(fragment, URLCharacterSet::Fragment)) return std::nullopt;
        url.fragment_ = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        const auto query = rest.substr(question + 1);
        if (!isValidPart(query, URLCharacterSet::Query)) return std::nullopt;
        url.query_ = std::string(query);
        rest = rest.substr(0, question);
    }

    if (rest.substr(0, 2) == "//") {
        url.hasAuthority_ = true;
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

        if (const auto at = authority.find('@'); at != std::string_view::npos) {
            const auto userInfo = authority.substr(0, at);
            authority.remove_prefix(at + 1);
            if (authority.find('@') != std::string_view::npos) return std::nullopt;
            const auto separator = userInfo.find(':');
            const auto user = userInfo.substr(0, separator);
            if (!isValidPart(user, URLCharacterSet::User)) return std::nullopt;
            url.user_ = std::string(user);
            if (separator != std::string_view::npos) {
                const auto password = userInfo.substr(separator + 1);
                if (!isValidPart(password, URLCharacterSet::Password)) return std::nullopt;
                url.password_ = std::string(password);
            }
        }

        std::string_view portText;
        if (!authority.empty() && authority.front() == '[') {
            const auto close = authority.find(']');
            if (close == std::string_view::npos || !isValidIPLiteral(authority.substr(1, close - 1))) {
                return std::nullopt;
            }
            url.host_ = std::string(authority.substr(0, close + 1));
            const auto after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                portText = after.substr(1);
            }
        } else {
            const auto portColon = authority.find(':');
            const auto host = authority.substr(0, portColon);
            if (!isValidPart(host, URLCharacterSet::Host)) return std::nullopt;
            url.host_ = std::string(host);
            if (portColon != std::string_view::npos) portText = authority.substr(portColon + 1);
        }
        if (!parsePort(portText, url.port_)) return std::nullopt;
    }

    if (!isValidPart(rest, URLCharacterSet::Path)) return std::nullopt;
    url.path_ = std::string(rest);
    return url;
}

std::string URL::host() const { return percentDecodeLenient(stripBrackets(host_)); }

std::optional<std::string> URL::user() const {
    if (!user_) return std::nullopt;
    return percentDecodeLenient(*user_);
}

std::optional<std::string> URL::password() const {
    if (!password_) return std::nullopt;
    return percentDecodeLenient(*password_);
}

std::string URL::path() const { return percentDecodeLenient(path_); }

std::string URL::stringWithoutFragment() const {
    const auto hash = text_.find('#');
    return hash == std::string::npos ? text_ : text_.substr(0, hash);
}

// --- URLComponents ---

URLComponents::URLComponents(const URL& url)
    : scheme_(url.scheme_),
      user_(url.user_),
      password_(url.password_),
      port_(url.port_),
      path_(url.path_),
      query_(url.query_),
      fragment_(url.fragment_) {
    if (url.hasAuthority_) host_ = url.host_;
}

std::optional<URLComponents> URLComponents::fromString(const std::string& text) {
    auto url = URL::fromString(text);
    if (!url) return std::nullopt;
    return URLComponents(*url);
}

std::optional<std::string> URLComponents::host() const {
    if (!host_) return std::nullopt;
    return percentDecodeLenient(stripBrackets(*host_));
}

void URLComponents::setHost(std::optional<std::string> host) {
    if (!host) {
        host_.reset();
    } else if (host->find(':') != std::string::npos && isValidIPLiteral(*host)) {
        host_ = "[" + *host + "]";
    } else {
        host_ = percentEncode(*host, URLCharacterSet::Host);
    }
}

std::optional<std::string> URLComponents::user() const {
    if (!user_) return std::nullopt;
    return percentDecodeLenient(*user_);
}

void URLComponents::setUser(std::optional<std::string> user) {
    if (!user) {
        user_.reset();
    } else {
        user_ = percentEncode(*user, URLCharacterSet::User);
    }
}

std::optional<std::string> URLComponents::password() const {
    if (!password_) return std::nullopt;
    return percentDecodeLenient(*password_);
}

void URLComponents::setPassword(std::optional<std::string> password) {
    if (!password) {
        password_.reset();
    } else {
        password_ = percentEncode(*password, URLCharacterSet::Password);
    }
}

std::string URLComponents::path() const { return percentDecodeLenient(path_); }

void URLComponents::setPath(const std::string& path) { path_ = percentEncode(path, URLCharacterSet::Path); }

std::optional<std::string> URLComponents::query() const {
    if (!query_) return std::nullopt;
    return percentDecodeLenient(*query_);
}

void URLComponents::setQuery(const std::optional<std::string>& query) {
    if (!query) {
        query_.reset();
    } else {
        query_ = percentEncode(*query, URLCharacterSet::Query);
    }
}

std::optional<std::vector<URLQueryItem>> URLComponents::queryItems() const {
    if (!query_) return std::nullopt;
    std::vector<URLQueryItem> items;
    if (query_->empty()) return items;
    std::string_view rest = *query_;
    for (;;) {
        const auto amp = rest.find('&');
        const auto piece = rest.substr(0, amp);
        URLQueryItem item;
        const auto equals = piece.find('=');
        item.name = percentDecodeLenient(piece.substr(0, equals));
        if (equals != std::string_view::npos) item.value = percentDecodeLenient(piece.substr(equals + 1));
        items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

void URLComponents::setQueryItems(const std::optional<std::vector<URLQueryItem>>& items) {
    if (!items) {
        query_.reset();
        return;
    }
    std::string query;
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        if (i > 0) query.push_back('&');
        query += percentEncode(item.name, URLCharacterSet::QueryItem);
        if (item.value) {
            query.push_back('=');
            query += percentEncode(*item.value, URLCharacterSet::QueryItem);
        }
    }
    query_ = std::move(query);
}

std::optional<std::string> URLComponents::fragment() const {
    if (!fragment_) return std::nullopt;
    return percentDecodeLenient(*fragment_);
}

void URLComponents::setFragment(const std::optional<std::string>& fragment) {
    if (!fragment) {
        fragment_.reset();
    } else {
        fragment_ = percentEncode(*fragment, URLCharacterSet::Fragment);
    }
}

std::string URLComponents::string() const {
    std::string text;
    if (scheme_) text += *scheme_ + ":";
    if (host_ || user_ || password_ || port_) {
        text += "//";
        if (user_ || password_) {
            text += user_.value_or("");
            if (password_) text += ":" + *password_;
            text += "@";
        }
        text += host_.value_or("");
        if (port_) text += ":" + std::to_string(*port_);
    }
    text += path_;
    if (query_) text += "?" + *query_;
    if (fragment_) text += "#" + *fragment_;
    return text;
}

std::optional<URL> URLComponents::url() const {
    const bool hasAuthority = host_ || user_ || password_ || port_;
    if (hasAuthority && !path_.empty() && path_.front() != '/') return std::nullopt;
    if (!hasAuthority && path_.substr(0, 2) == "//") return std::nullopt;
    if (port_ && (*port_ < 0 || *port_ > 65535)) return std::nullopt;
    return URL::fromString(string());
}

}  // namespace platform
