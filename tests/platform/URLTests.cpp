#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"

using namespace platform;

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    bool valid;
    std::string scheme = "";
    std::string host = "";
    std::optional<int> port = std::nullopt;
    std::string path = "";
    std::optional<std::string> query = std::nullopt;
};

TEST(PlatformURL, ParsesValidTextAndRejectsInvalidText) {
    const std::vector<ParseCase> cases = {
        {"plain", "http://gateway.home/ws", true, "http", "gateway.home", std::nullopt, "/ws"},
        {"port and colon in path", "http://192.168.1.1:8080/sysbus/NMC/Wifi:get", true, "http", "192.168.1.1", 8080,
         "/sysbus/NMC/Wifi:get"},
        {"query", "http://localhost:1/ws?service=webif", true, "http", "localhost", 1, "/ws", "service=webif"},
        {"empty query", "http://host/ws?", true, "http", "host", std::nullopt, "/ws", ""},
        {"fragment is not the query", "http://host/a?b=1#frag", true, "http", "host", std::nullopt, "/a", "b=1"},
        {"ipv6 and encoded path", "https://[::1]:443/a%20b", true, "https", "::1", 443, "/a b"},
        {"no path", "http://host", true, "http", "host", std::nullopt, ""},
        {"empty port", "http://host:/x", true, "http", "host", std::nullopt, "/x"},
        {"port 65535", "http://host:65535/", true, "http", "host", 65535, "/"},
        {"user info", "http://u:p@host/", true, "http", "host", std::nullopt, "/"},
        {"no authority", "mailto:someone@example.com", true, "mailto", "", std::nullopt, "someone@example.com"},
        {"empty", "", false},
        {"no scheme", "gateway.home/ws", false},
        {"scheme starts with digit", "1http://host/", false},
        {"blank in host", "http://gate way/ws", false},
        {"blank in path", "http://host/a b", false},
        {"trailing newline", "http://host/\n", false},
        {"port too large", "http://host:65536/", false},
        {"port not a number", "http://host:80a/", false},
        {"unfilled host placeholder", "http://%@/ws", false},
        {"malformed escape", "http://host/%zz", false},
        {"cut escape", "http://host/%4", false},
        {"non-ASCII", "http://host/\xC3\xA9", false},
        {"unclosed IPv6", "http://[::1/x", false},
        {"bracket in path", "http://host/[x]", false},
        {"two fragments", "http://host/a#b#c", false},
        {"angle brackets", "http://host/<x>", false},
        {"two at signs", "http://a@b@c/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = URL::fromString(c.text);
        ASSERT_EQ(url.has_value(), c.valid);
        if (!url) continue;
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
    }
}

TEST(PlatformURL, UserPasswordAndFragment) {
    const auto url = URL::fromString("http://us%20er:pa:ss@host/p#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->user(), "us er");
    EXPECT_EQ(url->password(), "pa:ss");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->stringWithoutFragment(), "http://us%20er:pa:ss@host/p");
}

TEST(PlatformURL, PercentEncodingTable) {
    struct Case {
        const char* name;
        std::string text;
        URLCharacterSet set;
        std::string encoded;
    };
    const std::vector<Case> cases = {
        {"device key as segment", "ID:a/b c", URLCharacterSet::PathSegment, "ID:a%2Fb%20c"},
        {"segment delimiters", "a?b#c%d", URLCharacterSet::PathSegment, "a%3Fb%23c%25d"},
        {"segment keeps pchar", "AZaz09-._~!$&'()*+,;=:@", URLCharacterSet::PathSegment, "AZaz09-._~!$&'()*+,;=:@"},
        {"UTF-8 byte by byte", "\xC3\xA9", URLCharacterSet::PathSegment, "%C3%A9"},
        {"path keeps slashes", "/a b/c", URLCharacterSet::Path, "/a%20b/c"},
        {"query item separators", "a+b&c=d;e", URLCharacterSet::QueryItem, "a%2Bb%26c%3Dd%3Be"},
        {"query item keeps slash and question", "/x?y", URLCharacterSet::QueryItem, "/x?y"},
        {"whole query keeps separators", "a=1&b=2", URLCharacterSet::Query, "a=1&b=2"},
        {"host", "my host", URLCharacterSet::Host, "my%20host"},
        {"control and quote", std::string("\x01\"", 2), URLCharacterSet::Query, "%01%22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(percentEncode(c.text, c.set), c.encoded);
        EXPECT_EQ(percentDecode(c.encoded), c.text);
    }
    EXPECT_EQ(percentEncodePathSegment("ID:a/b c"), "ID:a%2Fb%20c");
    EXPECT_EQ(percentDecode("%zz"), std::nullopt);
    EXPECT_EQ(percentDecode("%4"), std::nullopt);
    EXPECT_EQ(percentDecode("%2f%2F"), "//");
    EXPECT_EQ(percentDecodeLenient("100%zz%20"), "100%zz ");
}

TEST(PlatformURL, EncodedDeviceKeyMakesAValidURLWithOnePathSegment) {
    const std::string key = "ID:a/b c?#%";
    const auto url = URL::fromString("http://gw/sysbus/Devices/Device/" + percentEncodePathSegment(key) + ":get");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->path(), "/sysbus/Devices/Device/" + key + ":get");
    EXPECT_EQ(url->percentEncodedPath(), "/sysbus/Devices/Device/ID:a%2Fb%20c%3F%23%25:get");
    EXPECT_FALSE(url->query());
    EXPECT_FALSE(url->fragment());
}

TEST(PlatformURLComponents, ReplacesAQueryItemAndAppendsItLast) {
    const auto url = URL::fromString("http://gw/sysbus/NMC/Wifi:get?service=other&x=1");
    ASSERT_TRUE(url);
    URLComponents components(*url);
    const auto items = components.queryItems();
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, (std::vector<URLQueryItem>{{"service", "other"}, {"x", "1"}}));

    std::vector<URLQueryItem> kept;
    for (const auto& item : *items) {
        if (item.name != "service") kept.push_back(item);
    }
    kept.push_back({"service", "webif"});
    components.setQueryItems(kept);
    components.setHost("localhost");
    components.setPort(8443);
    const auto tunnel = components.url();
    ASSERT_TRUE(tunnel);
    EXPECT_EQ(tunnel->absoluteString(), "http://localhost:8443/sysbus/NMC/Wifi:get?x=1&service=webif");
}

TEST(PlatformURLComponents, QueryItemsAreWrittenEncodedAndReadDecoded) {
    auto components = URLComponents::fromString("http://gw/ws");
    ASSERT_TRUE(components);
    EXPECT_EQ(components->queryItems(), std::nullopt);

    const std::vector<URLQueryItem> items = {
        {"q", "a b&c=d+e"}, {"flag", std::nullopt}, {"empty", ""}, {"k\xC3\xA9y", "/?"}};
    components->setQueryItems(items);
    EXPECT_EQ(components->percentEncodedQuery(), "q=a%20b%26c%3Dd%2Be&flag&empty=&k%C3%A9y=/?");
    EXPECT_EQ(components->queryItems(), items);
    const auto url = components->url();
    ASSERT_TRUE(url);
    EXPECT_EQ(URLComponents(*url).queryItems(), items);

    // "+" is not a blank when read; an empty query has no items; the query can be removed.
    EXPECT_EQ(URLComponents(*URL::fromString("http://h/?a=1+2")).queryItems(),
              (std::vector<URLQueryItem>{{"a", "1+2"}}));
    EXPECT_EQ(URLComponents(*URL::fromString("http://h/?")).queryItems(), std::vector<URLQueryItem>{});
    components->setQueryItems(std::nullopt);
    EXPECT_EQ(components->url()->absoluteString(), "http://gw/ws");
}

TEST(PlatformURLComponents, KeepsEveryPartAndRefusesPartsThatMakeNoURL) {
    const std::string text = "https://u:p@[::1]:8080/a%20b/c?x=1#f";
    const auto url = URL::fromString(text);
    ASSERT_TRUE(url);
    URLComponents components(*url);
    EXPECT_EQ(components.scheme(), "https");
    EXPECT_EQ(components.host(), "::1");
    EXPECT_EQ(components.port(), 8080);
    EXPECT_EQ(components.path(), "/a b/c");
    EXPECT_EQ(components.user(), "u");
    EXPECT_EQ(components.fragment(), "f");
    EXPECT_EQ(components.url()->absoluteString(), text);

    components.setPath("/new path/x");
    EXPECT_EQ(components.percentEncodedPath(), "/new%20path/x");

    URLComponents noScheme;
    noScheme.setHost("gw");
    noScheme.setPath("/ws");
    EXPECT_FALSE(noScheme.url());

    URLComponents relativePath;
    relativePath.setScheme("http");
    relativePath.setHost("gw");
    relativePath.setPercentEncodedPath("ws");
    EXPECT_FALSE(relativePath.url());

    URLComponents badHost;
    badHost.setScheme("http");
    badHost.setPercentEncodedHost("bad host");
    EXPECT_FALSE(badHost.url());
}

}  // namespace
