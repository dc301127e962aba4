#include "gateway/KSNetwork.h"

#include "platform/foundation/NetworkInterfaces.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {
constexpr const char* kWiFiInterface = "en0";
constexpr const char* kCellularInterface = "pdp_ip0";
constexpr const char* kFallbackAddress = "192.168.1.2";
}  // namespace

std::vector<std::string> KSNetwork::getLocalIPsAndTypes(bool filterIPV4) {
    int error = 0;
    auto list = platform::net::interfaceAddresses(&error);
    std::vector<std::string> result;
    if (!list) {
        KSLogInfo("ERROR: getifaddrs returned %d", error);
        return result;
    }
    for (const auto& entry : *list) {
        if (entry.isLoopback) continue;
        if (filterIPV4 && entry.family != platform::net::AddressFamily::IPv4) continue;
        result.push_back(entry.address);
        result.push_back(entry.name);
        KSLogInfo("Local address found, %@ (%@)", entry.address, entry.name);
    }
    return result;
}

std::string KSNetwork::getLocalIPWithType(std::int64_t* type, bool filterIPV4) {
    std::int64_t found = KSNetworkInterfaceTypeNone;
    const auto list = getLocalIPsAndTypes(filterIPV4);
    std::string address;
    if (list.empty()) {
        address = kFallbackAddress;
        KSLogInfo("There are no local ips, %@ will be used", address);
    } else {
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            const std::string& addr = list[i];
            const std::string& name = list[i + 1];
            if (name == kWiFiInterface) {
                address = addr;
                found = KSNetworkInterfaceTypeWiFi;
                break;
            }
            if (name == kCellularInterface) {
                address = addr;
                found = KSNetworkInterfaceTypeCellular;
                continue;
            }
            if (address.empty()) address = addr;
            KSLogDebug("Unknown network interface found: %@", name);
        }
    }
    KSLogDebug("Local address found, %@ (%@)", address,
               found == KSNetworkInterfaceTypeWiFi ? "en0, wifi" : "pdp_ip0, 3G or carrier");
    if (type) *type = found;
    return address;
}

std::optional<std::string> KSNetwork::getLocalWifiIPWithFilterIPV4(bool filterIPV4) {
    std::int64_t type = KSNetworkInterfaceTypeNone;
    std::string address = getLocalIPWithType(&type, filterIPV4);
    if (type != KSNetworkInterfaceTypeWiFi) return std::nullopt;
    return address;
}

std::string KSNetwork::getLocalIPWithFilterIPV4(bool filterIPV4) { return getLocalIPWithType(nullptr, filterIPV4); }

std::vector<std::string> KSNetwork::getIPAddressesFromDomainName(const std::string& hostName) {
    return platform::net::resolveIPv4(hostName);
}

std::optional<std::string> KSNetwork::synthesizeIPv6(const std::string& hostOrAddress) {
    int error = 0;
    auto address = platform::net::addressInfoIPv6(hostOrAddress, &error);
    if (!address && error != 0) KSLogInfo("getaddrinfo returned %d", error);
    return address;
}

bool KSNetwork::convertIpv4Address(const std::string& address, std::uint32_t* value) {
    std::uint32_t parsed = 0;
    if (!platform::net::parseIPv4(address, parsed)) {
        KSLogDebug("Invalid IP address: %@", address);
        return false;
    }
    if (value) *value = parsed;
    return true;
}

bool KSNetwork::ipv4Address(const std::string& address, const std::string& rangeStart, const std::string& rangeEnd) {
    std::uint32_t a = 0, start = 0, end = 0;
    if (!convertIpv4Address(address, &a)) {
        KSLogDebug("Could not parse ipAddress: %@", address);
        return false;
    }
    if (!convertIpv4Address(rangeStart, &start)) {
        KSLogDebug("Could not parse rangeStart: %@", rangeStart);
        return false;
    }
    if (!convertIpv4Address(rangeEnd, &end)) {
        KSLogDebug("Could not parse rangeEnd: %@", rangeEnd);
        return false;
    }
    return start <= a && a <= end;
}

}  // namespace kestrune
