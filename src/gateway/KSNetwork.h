#pragma once
// The questions the framework asks of the phone's own network stack: its own IPv4 address on the Wi-Fi (the
// Wi-Fi test and the connection test look for the phone in the topology by it), an inclusive IPv4 range test,
// host name resolution and IPv6 address synthesis. Stateless; "en0" is the Wi-Fi interface, "pdp_ip0" the
// cellular one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

enum KSNetworkInterfaceType : std::int64_t {
    KSNetworkInterfaceTypeNone = -1,
    KSNetworkInterfaceTypeCellular = 1,
    KSNetworkInterfaceTypeWiFi = 2,
};

class KSNetwork {
public:
    /// Address and interface name, in pairs: {addr, name, addr, name, ...}. Loopback interfaces are skipped.
    static std::vector<std::string> getLocalIPsAndTypes(bool filterIPV4);
    /// The phone's address: "en0" wins, else the last "pdp_ip0", else the first other; "192.168.1.2" when
    /// there is none. `type` receives the interface type.
    static std::string getLocalIPWithType(std::int64_t* type, bool filterIPV4);
    /// The Wi-Fi address, or null when the chosen address is not on "en0".
    static std::optional<std::string> getLocalWifiIPWithFilterIPV4(bool filterIPV4);
    static std::string getLocalIPWithFilterIPV4(bool filterIPV4);
    static std::vector<std::string> getIPAddressesFromDomainName(const std::string& hostName);
    static std::optional<std::string> synthesizeIPv6(const std::string& hostOrAddress);
    static bool convertIpv4Address(const std::string& address, std::uint32_t* value);
    /// start <= address <= end, both ends included; false when any text is not IPv4.
    static bool ipv4Address(const std::string& address, const std::string& rangeStart, const std::string& rangeEnd);
};

}  // namespace kestrune
