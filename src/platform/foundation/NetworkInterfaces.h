#pragma once
// The phone's own network stack: its interface addresses, host name lookups and IP address texts.
//
//   int error = 0;
//   if (auto list = platform::net::interfaceAddresses(&error)) {
//       for (const auto& entry : *list)
//           if (entry.name == "en0" && entry.family == platform::net::AddressFamily::IPv4) use(entry.address);
//   }
//   std::vector<std::string> v4 = platform::net::resolveIPv4("gateway.home");   // {"192.168.1.1"}
//   std::uint32_t n = 0;
//   platform::net::parseIPv4("192.168.1.34", n);                                // n == 0xC0A80122
//
// Interface names are the phone's: the Wi-Fi interface is "en0" and the cellular one "pdp_ip0". On Linux a
// wireless interface (one with /sys/class/net/<name>/wireless or phy80211) is reported as "en0" and a
// "wwan*" interface as "pdp_ip0"; every other interface keeps its own name ("lo", "eth0", ...).
//
// Injection, for tests and the simulated phone (process-wide, any thread):
//   net::setSimulatedInterfaces({{"lo0", AddressFamily::IPv4, "127.0.0.1", true},
//                                {"en0", AddressFamily::IPv4, "192.168.1.34", false}});
//   net::setSimulatedHosts({{"gateway.home", {"192.168.1.1"}}});
//   ...
//   net::clearSimulatedInterfaces(); net::clearSimulatedHosts();      // back to the real system
// With a simulated host table, a name that is not in it does not resolve, and an address literal resolves to
// itself. SimulatedNetwork (NetworkReachability.h) sets the interfaces too; see there.
//
// Traps: lookups of real names block the calling thread for as long as the system resolver takes; call them
// off the main queue. Injected state is global: a test that injects must clear it (ScopedSimulatedNetwork
// in NetworkReachability.h does this).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

enum class AddressFamily : std::uint8_t { IPv4, IPv6 };

struct InterfaceAddress {
    std::string name;
    AddressFamily family = AddressFamily::IPv4;
    std::string address;  // dotted (IPv4) or colon-separated (IPv6) text
    bool isLoopback = false;
    bool isUp = true;

    bool operator==(const InterfaceAddress&) const = default;
};

/// Every IPv4 and IPv6 address of every interface, in the system's order. On failure nullopt, with the
/// failing call's return value in `errorCode` (the phone reports "getifaddrs returned %d").
std::optional<std::vector<InterfaceAddress>> interfaceAddresses(int* errorCode = nullptr);

/// From now on interfaceAddresses() answers `list` (loopback included only when the list has it).
void setSimulatedInterfaces(std::vector<InterfaceAddress> list);
/// From now on interfaceAddresses() fails with `errorCode` (non-zero).
void simulateInterfaceListFailure(int errorCode = -1);
void clearSimulatedInterfaces();
bool hasSimulatedInterfaces();

/// Host table for the lookups below: name → address texts (IPv4 and IPv6 mixed, in answer order).
void setSimulatedHosts(std::map<std::string, std::vector<std::string>> table);
void clearSimulatedHosts();
bool hasSimulatedHosts();

/// The IPv4 addresses of a host name (or an IPv4 literal), as dotted texts in the lookup's order; empty when
/// the name does not resolve.
std::vector<std::string> resolveIPv4(const std::string& host);
/// Every address (IPv4 and IPv6) of a host name or literal, as texts; empty when it does not resolve.
std::vector<std::string> resolveAddresses(const std::string& host);
/// The address-info lookup of `text` (family unspecified, datagram sockets): the first IPv6 answer as text,
/// or nullopt when there is none. `errorCode` is 0, or the lookup's error code when it failed.
std::optional<std::string> addressInfoIPv6(const std::string& text, int* errorCode = nullptr);

/// The classic IPv4 parser: "a.b.c.d", and the short forms "a.b.c", "a.b", "a" (the last part fills the
/// remaining bytes); each part decimal, octal (leading 0) or hexadecimal (0x). Stores the address in host
/// byte order (first byte most significant). Trap: as in the classic parser, anything after a blank that
/// follows a valid address is ignored.
bool parseIPv4(const std::string& text, std::uint32_t& hostOrder);
/// IPv6 text to its 16 bytes; nullopt when it is not IPv6 text.
std::optional<std::array<std::uint8_t, 16>> parseIPv6(const std::string& text);
/// "192.168.1.34" from 0xC0A80122.
std::string ipv4ToString(std::uint32_t hostOrder);
/// The standard short text of an IPv6 address ("fe80::1").
std::string ipv6ToString(const std::array<std::uint8_t, 16>& bytes);

/// True when the Linux interface `name` is a wireless one.
bool isWirelessInterface(const std::string& name);

/// A socket address without the system's structures: what a reachability reference for an address needs.
struct SocketAddress {
    AddressFamily family = AddressFamily::IPv4;
    /// The structure's length as the phone gives it: 16 for IPv4, 28 for IPv6.
    std::uint8_t length = 16;
    std::uint16_t port = 0;
    std::uint32_t ipv4 = 0;  // host byte order
    std::array<std::uint8_t, 16> ipv6{};

    /// The IPv4 zero address (length 16): "the internet connection".
    static SocketAddress ipv4Any() { return SocketAddress{}; }
    static SocketAddress fromIPv4(std::uint32_t hostOrder, std::uint16_t port = 0);
    /// IPv4 (classic rules) or IPv6 text; nullopt otherwise.
    static std::optional<SocketAddress> fromText(const std::string& text);

    /// True when the length fits the family.
    bool isValid() const;
    bool isZero() const;
    bool isLoopback() const;
    std::string addressText() const;
};

}  // namespace platform::net
