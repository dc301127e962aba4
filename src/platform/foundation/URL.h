#pragma once
// URLs, their components and query items, with percent-encoding.
//
// A URL is an absolute reference (it has a scheme) checked when it is made: text that is not a valid URL gives
// no URL at all, as the phone platform answers null.
//
//   auto url = URL::fromString("http://gateway.home/sysbus/NMC/Wifi:get");   // std::nullopt when invalid
//   url->host();   // "gateway.home"
//
//   URLComponents parts(*url);                        // split without resolving against any base
//   auto items = parts.queryItems().value_or({});     // decoded (name, value) pairs
//   items.push_back({"service", "webif"});
//   parts.setQueryItems(items);                       // written percent-encoded
//   auto withTunnel = parts.url();                    // std::nullopt when the parts make no valid URL
//
//   // A value put into a path must be encoded as one segment first:
//   "/sysbus/Devices/Device/" + percentEncodePathSegment("ID:a/b c") + ":get"
//   // -> "/sysbus/Devices/Device/ID:a%2Fb%20c:get"
//
// Traps:
// - fromString() does not encode anything: a space, a non-ASCII byte or a stray "%" makes the text invalid.
//   Encode values with the helpers below before putting them into URL text.
// - Text without a scheme ("gateway.home/ws") is not a URL here; there is no base to resolve it against.
// - path() is decoded; percentEncodedPath() is the text as written. query() is always the encoded text.
// - Reading query items does not turn "+" into a space; writing them encodes "+", "&", "=" and "#".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Which characters a percent-encoding leaves as they are.
enum class URLCharacterSet {
    /// A whole path: RFC 3986 pchar and "/".
    Path,
    /// One path segment: pchar, so "/", "?", "#" and "%" are encoded while ":" and "@" stay.
    PathSegment,
    /// A whole query: pchar, "/" and "?".
    Query,
    /// A query item's name or value: like Query, but "&", "=", "+" and ";" are encoded too.
    QueryItem,
    /// A fragment: pchar, "/" and "?".
    Fragment,
    /// A registered host name: unreserved and sub-delimiters.
    Host,
    /// User or password of the authority: unreserved and sub-delimiters (the password also allows ":").
    User,
    Password,
};

/// Encodes every byte outside `allowed` as "%XX" (upper-case hex). Multi-byte UTF-8 is encoded byte by byte.
std::string percentEncode(std::string_view text, URLCharacterSet allowed);
/// Encodes one path segment (see URLCharacterSet::PathSegment).
std::string percentEncodePathSegment(std::string_view segment);
/// Decodes every "%XX"; std::nullopt when a "%" is not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text);
/// Like percentDecode, but leaves a malformed escape as it is.
std::string percentDecodeLenient(std::string_view text);

class URL {
public:
    /// Parses absolute URL text; std::nullopt for text without a scheme, with characters that a URL cannot
    /// hold (blank, control, non-ASCII, <>"{}|\^`), with a malformed "%" escape, or with a bad port.
    static std::optional<URL> fromString(const std::string& text);

    /// The text the URL was made from.
    const std::string& absoluteString() const { return text_; }
    /// The scheme as written ("http").
    const std::string& scheme() const { return scheme_; }
    /// The host without IPv6 brackets, decoded; empty when the URL has no authority.
    std::string host() const;
    std::optional<int> port() const { return port_; }
    std::optional<std::string> user() const;
    std::optional<std::string> password() const;
    /// The decoded path ("/a b" for "/a%20b"); may be empty.
    std::string path() const;
    const std::string& percentEncodedPath() const { return path_; }
    /// The percent-encoded query without "?"; std::nullopt when the URL has none.
    const std::optional<std::string>& query() const { return query_; }
    /// The percent-encoded fragment without "#"; std::nullopt when the URL has none.
    const std::optional<std::string>& fragment() const { return fragment_; }
    /// The text without its fragment: what goes on the wire.
    std::string stringWithoutFragment() const;

    bool operator==(const URL& other) const { return text_ == other.text_; }
    bool operator!=(const URL& other) const { return !(*this == other); }

private:
    friend class URLComponents;
    URL() = default;

    std::string text_;
    std::string scheme_;
    bool hasAuthority_ = false;
    std::optional<std::string> user_;      // encoded
    std::optional<std::string> password_;  // encoded
    std::string host_;                     // encoded, brackets kept for IP literals
    std::optional<int> port_;
    std::string path_;  // encoded
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

/// One query item. A value of std::nullopt is written as the bare name ("?flag"); "" gives "?flag=".
struct URLQueryItem {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const URLQueryItem& other) const = default;
};

/// The parts of a URL, each readable and writable, decoded or percent-encoded.
class URLComponents {
public:
    URLComponents() = default;
    /// Splits `url`; there is no base to resolve against.
    explicit URLComponents(const URL& url);
    /// std::nullopt when `text` is not a valid URL.
    static std::optional<URLComponents> fromString(const std::string& text);

    const std::optional<std::string>& scheme() const { return scheme_; }
    void setScheme(std::optional<std::string> scheme) { scheme_ = std::move(scheme); }

    /// Decoded host (IPv6 without brackets); std::nullopt when there is no authority.
    std::optional<std::string> host() const;
    /// Sets a host name (encoded as needed) or an IPv6 address (bracketed); std::nullopt removes the authority.
    void setHost(std::optional<std::string> host);
    const std::optional<std::string>& percentEncodedHost() const { return host_; }
    void setPercentEncodedHost(std::optional<std::string> host) { host_ = std::move(host); }

    const std::optional<int>& port() const { return port_; }
    void setPort(std::optional<int> port) { port_ = port; }

    std::optional<std::string> user() const;
    void setUser(std::optional<std::string> user);
    std::optional<std::string> password() const;
    void setPassword(std::optional<std::string> password);

    /// Decoded path.
    std::string path() const;
    /// Sets a decoded path; characters a path cannot hold are encoded ("/" stays a separator).
    void setPath(const std::string& path);
    const std::string& percentEncodedPath() const { return path_; }
    void setPercentEncodedPath(std::string path) { path_ = std::move(path); }

    /// Decoded query; std::nullopt when there is none.
    std::optional<std::string> query() const;
    void setQuery(const std::optional<std::string>& query);
    const std::optional<std::string>& percentEncodedQuery() const { return query_; }
    void setPercentEncodedQuery(std::optional<std::string> query) { query_ = std::move(query); }

    /// The query split at "&" and at the first "=" of each item, names and values decoded.
    /// std::nullopt when there is no query; an empty query gives no items.
    std::optional<std::vector<URLQueryItem>> queryItems() const;
    /// Writes the items percent-encoded, in order; std::nullopt removes the query.
    void setQueryItems(const std::optional<std::vector<URLQueryItem>>& items);

    std::optional<std::string> fragment() const;
    void setFragment(const std::optional<std::string>& fragment);
    const std::optional<std::string>& percentEncodedFragment() const { return fragment_; }
    void setPercentEncodedFragment(std::optional<std::string> fragment) { fragment_ = std::move(fragment); }

    /// The text of the parts, without checking it.
    std::string string() const;
    /// The URL of the parts; std::nullopt when they make no valid URL (no scheme, say).
    std::optional<URL> url() const;

private:
    std::optional<std::string> scheme_;
    std::optional<std::string> user_;
    std::optional<std::string> password_;
    std::optional<std::string> host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace platform
