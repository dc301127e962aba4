/*
 * Checks the net helpers: listing interface addresses (injected through the simulation hooks or
 * read from the real system), parsing and printing IPv4 and IPv6 text, building socket addresses,
 * and resolving names against an injected host table or the real resolver. Injected interfaces and
 * hosts are process-wide state, so the fixture clears both after every test, and the tests that
 * read the real system depend on that. Error codes come back through an optional int pointer,
 * which the tests preset to another value to prove it was written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NetworkInterfaces.h"

using namespace platform;
using net::AddressFamily;
using net::InterfaceAddress;

namespace {

// Every test leaves the process on the real system.
class PlatformNetworkInterfacesTest : public ::testing::Test {
protected:
    // TearDown runs even when an assertion ends a test early, so a failed test cannot leave a
    // simulated list or host table behind for the next one.
    void TearDown() override {
        net::clearSimulatedInterfaces();
        net::clearSimulatedHosts();
    }
};

TEST_F(PlatformNetworkInterfacesTest, InjectedListIsAnsweredAsGiven) {
    // Each entry is name, family, address text and then two flags. The test expects them back in
    // this order, unsorted, with the repeated en0 name kept.
    const std::vector<InterfaceAddress> phone = {
        {"lo0", AddressFamily::IPv4, "127.0.0.1", true, true},
        {"pdp_ip0", AddressFamily::IPv4, "10.0.0.7", false, true},
        {"en0", AddressFamily::IPv6, "fe80::1c2b:3a4d:5e6f:7081", false, true},
        {"en0", AddressFamily::IPv4, "192.168.1.34", false, true},
    };
    net::setSimulatedInterfaces(phone);
    EXPECT_TRUE(net::hasSimulatedInterfaces());
    // Preset to 99 so the later check proves that a successful call writes 0 rather than leaving
    // the pointer untouched.
    int error = 99;
    auto list = net::interfaceAddresses(&error);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, phone);
    EXPECT_EQ(error, 0);

    // An empty injected list still counts as injected: the call succeeds with no entries instead
    // of falling back to the real system.
    net::setSimulatedInterfaces({});
    // Called without the error pointer, which must be accepted.
    list = net::interfaceAddresses();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
}

TEST_F(PlatformNetworkInterfacesTest, InjectedFailureReportsItsCode) {
    // An injected failure makes the list call return nothing and pass the given code out through
    // the pointer.
    net::simulateInterfaceListFailure(-1);
    int error = 0;
    EXPECT_FALSE(net::interfaceAddresses(&error).has_value());
    EXPECT_EQ(error, -1);
    // After clearing, the same call reads the real system again and resets the code to 0.
    net::clearSimulatedInterfaces();
    EXPECT_FALSE(net::hasSimulatedInterfaces());
    EXPECT_TRUE(net::interfaceAddresses(&error).has_value());
    EXPECT_EQ(error, 0);
}

// Depends on the machine running the tests having an IPv4 loopback at 127.0.0.1.
TEST_F(PlatformNetworkInterfacesTest, RealListHasLoopbackAndThePhonesNames) {
    int error = 0;
    auto list = net::interfaceAddresses(&error);
    ASSERT_TRUE(list.has_value()) << "getifaddrs returned " << error;
    auto loopback = std::find_if(list->begin(), list->end(), [](const InterfaceAddress& entry) {
        return entry.family == AddressFamily::IPv4 && entry.address == "127.0.0.1";
    });
    ASSERT_NE(loopback, list->end());
    EXPECT_TRUE(loopback->isLoopback);
    for (const auto& entry : *list) {
        SCOPED_TRACE(entry.name + " " + entry.address);
        EXPECT_FALSE(entry.address.empty());
        // Wireless interfaces stand for the phone's Wi-Fi.
        EXPECT_FALSE(net::isWirelessInterface(entry.name) && entry.name != "en0");
        // Every real entry must round-trip through the parser of its own family, so the list never
        // holds text those parsers reject.
        if (entry.family == AddressFamily::IPv4) {
            std::uint32_t parsed = 0;
            EXPECT_TRUE(net::parseIPv4(entry.address, parsed));
        } else {
            EXPECT_TRUE(net::parseIPv6(entry.address).has_value());
        }
    }
}

TEST_F(PlatformNetworkInterfacesTest, ParseIPv4FollowsTheClassicRules) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> expected;
    };
    // Each case pairs a text with the expected 32-bit value, first octet in the top byte, or
    // nullopt for rejection. For example, "10.1.258" puts 10 in the top byte, 1 in the next, and
    // 258 over the last two as 0x0102, giving 0x0A010102.
    const std::vector<Case> cases = {
        {"192.168.1.34", 0xC0A80122u},
        {"0.0.0.0", 0u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"10.1", 0x0A000001u},           // a.b: b fills three bytes
        {"127.1", 0x7F000001u},
        {"10.1.258", 0x0A010102u},       // a.b.c: c fills two bytes
        {"3232235810", 0xC0A80122u},     // one number
        {"0x7f.0.0.1", 0x7F000001u},     // hexadecimal part
        {"010.0.0.1", 0x08000001u},      // octal part
        {"1.2.3.4 anything", 0x01020304u},  // the classic parser stops at a blank
        {"256.0.0.1", std::nullopt},
        {"1.2.3.256", std::nullopt},
        {"4294967296", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.", std::nullopt},
        {"08.0.0.1", std::nullopt},      // 8 is not an octal digit
        {"1.2.3.-4", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"192.168.1.34x", std::nullopt},
        {"::1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Preset so that a success which wrote nothing shows up as a mismatch against the expected
        // value.
        std::uint32_t value = 0xDEADBEEF;
        const bool ok = net::parseIPv4(c.text, value);
        // ASSERT stops at the first case whose accept or reject verdict is wrong, before a value
        // that was never written can be compared.
        ASSERT_EQ(ok, c.expected.has_value());
        if (ok) {
            EXPECT_EQ(value, *c.expected);
        }
    }
    std::uint32_t value = 0;
    // The explicit length 12 keeps the NUL and the bytes after it inside the string. The whole
    // string must be rejected, not just read up to the NUL.
    EXPECT_FALSE(net::parseIPv4(std::string("1.2.3.4\0junk", 12), value));
}

TEST_F(PlatformNetworkInterfacesTest, AddressTexts) {
    EXPECT_EQ(net::ipv4ToString(0xC0A80122u), "192.168.1.34");
    EXPECT_EQ(net::ipv4ToString(0), "0.0.0.0");
    EXPECT_EQ(net::ipv4ToString(0xFFFFFFFFu), "255.255.255.255");

    // The canonical form drops leading zeros, folds the zero run into "::" and keeps an
    // IPv4-mapped tail dotted. For example, 2001:0db8:0:0:0:0:0:1 becomes 2001:db8::1.
    for (const auto& [text, canonical] : std::vector<std::pair<std::string, std::string>>{
             {"::1", "::1"}, {"fe80::1", "fe80::1"}, {"2001:0db8:0:0:0:0:0:1", "2001:db8::1"},
             {"::ffff:192.168.1.34", "::ffff:192.168.1.34"}}) {
        SCOPED_TRACE(text);
        auto bytes = net::parseIPv6(text);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(net::ipv6ToString(*bytes), canonical);
    }
    // Dotted IPv4 text is not accepted as IPv6, and a triple colon is rejected.
    EXPECT_FALSE(net::parseIPv6("192.168.1.34").has_value());
    EXPECT_FALSE(net::parseIPv6("fe80:::1").has_value());
}

TEST_F(PlatformNetworkInterfacesTest, SocketAddresses) {
    const auto any = net::SocketAddress::ipv4Any();
    EXPECT_EQ(any.family, AddressFamily::IPv4);
    // The expected length is 16 for an IPv4 socket address and, below, 28 for IPv6.
    EXPECT_EQ(any.length, 16);
    EXPECT_TRUE(any.isValid());
    EXPECT_TRUE(any.isZero());
    EXPECT_EQ(any.addressText(), "0.0.0.0");

    auto v4 = net::SocketAddress::fromText("127.0.0.1");
    ASSERT_TRUE(v4.has_value());
    EXPECT_TRUE(v4->isLoopback());
    EXPECT_FALSE(v4->isZero());
    auto v6 = net::SocketAddress::fromText("::1");
    ASSERT_TRUE(v6.has_value());
    EXPECT_EQ(v6->family, AddressFamily::IPv6);
    EXPECT_EQ(v6->length, 28);
    EXPECT_TRUE(v6->isLoopback());
    // fromText takes only address literals; a name is never looked up.
    EXPECT_FALSE(net::SocketAddress::fromText("gateway.home").has_value());

    net::SocketAddress shortAddress;
    // A length of 8 is shorter than either family needs, so isValid must fail.
    shortAddress.length = 8;
    EXPECT_FALSE(shortAddress.isValid());
}

TEST_F(PlatformNetworkInterfacesTest, ResolveFromTheInjectedHostTable) {
    // gateway.home mixes families: resolveIPv4 must keep only its IPv4 entries in table order,
    // while resolveAddresses returns all three.
    net::setSimulatedHosts({{"gateway.home", {"192.168.1.1", "fd00::1", "192.168.1.254"}},
                            {"v6only.home", {"fd00::2"}}});
    EXPECT_EQ(net::resolveIPv4("gateway.home"), (std::vector<std::string>{"192.168.1.1", "192.168.1.254"}));
    EXPECT_TRUE(net::resolveIPv4("v6only.home").empty());
    EXPECT_TRUE(net::resolveIPv4("unknown.example").empty());
    EXPECT_TRUE(net::resolveIPv4("").empty());
    // An IPv4 literal resolves to itself without any table entry.
    EXPECT_EQ(net::resolveIPv4("10.0.0.7"), (std::vector<std::string>{"10.0.0.7"}));
    EXPECT_EQ(net::resolveAddresses("gateway.home").size(), 3u);

    int error = 0;
    EXPECT_EQ(net::addressInfoIPv6("gateway.home", &error), "fd00::1");
    EXPECT_EQ(error, 0);
    // The name has no IPv6 entry, so the lookup finds nothing yet reports error 0, unlike the
    // unknown name below.
    EXPECT_EQ(net::addressInfoIPv6("192.168.1.1", &error), std::nullopt);  // nothing synthesized at home
    EXPECT_EQ(error, 0);
    EXPECT_EQ(net::addressInfoIPv6("unknown.example", &error), std::nullopt);
    EXPECT_NE(error, 0);
}

TEST_F(PlatformNetworkInterfacesTest, RealLookupsOfLiterals) {
    // No host table is injected here, so these go through the real resolver; literals come back as
    // given.
    EXPECT_EQ(net::resolveIPv4("127.0.0.1"), (std::vector<std::string>{"127.0.0.1"}));
    int error = 0;
    EXPECT_EQ(net::addressInfoIPv6("::1", &error), "::1");
    EXPECT_EQ(error, 0);
    // An empty name fails with a nonzero error code.
    EXPECT_EQ(net::addressInfoIPv6("", &error), std::nullopt);
    EXPECT_NE(error, 0);
}

}  // namespace
