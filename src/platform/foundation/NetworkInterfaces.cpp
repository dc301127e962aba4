#include "platform/foundation/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace platform::net {
namespace {

struct Injected {
    std::mutex mutex;
    std::optional<std::vector<InterfaceAddress>> interfaces;
    std::optional<int> interfaceFailure;
    std::optional<std::map<std::string, std::vector<std::string>>> hosts;
};

Injected& injected() {
    static Injected* state = new Injected();  // lives for the process
    return *state;
}

bool isIPv4Text(const std::string& text) {
    in_addr a{};
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

bool isIPv6Text(const std::string& text) {
    in6_addr a{};
    return inet_pton(AF_INET6, text.c_str(), &a) == 1;
}

std::string textOf(const sockaddr* address) {
    if (!address) return {};
    char buffer[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        if (!inet_ntop(AF_INET, &v4->sin_addr, buffer, INET_ADDRSTRLEN)) return {};
    } else if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (!inet_ntop(AF_INET6, &v6->sin6_addr, buffer, INET6_ADDRSTRLEN)) return {};
    } else {
        return {};
    }
    return buffer;
}

std::string phoneName(const std::string& linuxName) {
    if (isWirelessInterface(linuxName)) return "en0";
    if (linuxName.rfind("wwan", 0) == 0) return "pdp_ip0";
    return linuxName;
}

// The system lookup, answering address texts of the wanted family (AF_UNSPEC for both), without repeats.
std::vector<std::string> systemLookup(const std::string& host, int family) {
    std::vector<std::string> out;
    if (host.empty()) return out;
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0) return out;
    for (addrinfo* r = results; r; r = r->ai_next) {
        std::string text = textOf(r->ai_addr);
        if (!text.empty() && std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
    }
    freeaddrinfo(results);
    return out;
}

// The simulated lookup: an address literal answers itself, a name answers its table entry.
std::vector<std::string> tableLookup(const std::map<std::string, std::vector<std::string>>& table,
                                     const std::string& host) {
    if (isIPv4Text(host) || isIPv6Text(host)) return {host};
    std::uint32_t classic = 0;
    if (parseIPv4(host, classic) && host.find(' ') == std::string::npos) return {ipv4ToString(classic)};
    auto it = table.find(host);
    return it == table.end() ? std::vector<std::string>{} : it->second;
}

std::optional<std::map<std::string, std::vector<std::string>>> injectedHosts() {
    std::lock_guard lock(injected().mutex);
    return injected().hosts;
}

}  // namespace

// --- interface list ---

std::optional<std::vector<InterfaceAddress>> interfaceAddresses(int* errorCode) {
    if (errorCode) *errorCode = 0;
    {
        std::lock_guard lock(injected().mutex);
        if (injected().interfaceFailure) {
            if (errorCode) *errorCode = *injected().interfaceFailure;
            return std::nullopt;
        }
        if (injected().interfaces) return injected().interfaces;
    }
    ifaddrs* list = nullptr;
    const int result = getifaddrs(&list);
    if (result != 0) {
        if (errorCode) *errorCode = result;
        return std::nullopt;
    }
    std::vector<InterfaceAddress> out;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !entry->ifa_name) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        InterfaceAddress item;
        item.name = phoneName(entry->ifa_name);
        item.family = family == AF_INET ? AddressFamily::IPv4 : AddressFamily::IPv6;
        item.address = textOf(entry->ifa_addr);
        item.isLoopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        item.isUp = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
        if (!item.address.empty()) out.push_back(std::move(item));
    }
    freeifaddrs(list);
    return out;
}

void setSimulatedInterfaces(std::vector<InterfaceAddress> list) {
    std::lock_guard lock(injected().mutex);
    injected().interfaceFailure.reset();
    injected().interfaces = std::move(list);
}

void simulateInterfaceListFailure(int errorCode) {
    std::lock_guard lock(injected().mutex);
    injected().interfaces.reset();
    injected().interfaceFailure = errorCode == 0 ? -1 : errorCode;
}

void clearSimulatedInterfaces() {
    std::lock_guard lock(injected().mutex);
    injected().interfaces.reset();
    injected().interfaceFailure.reset();
}

bool hasSimulatedInterfaces() {
    std::lock_guard lock(injected().mutex);
    return injected().interfaces.has_value() || injected().interfaceFailure.has_value();
}

// --- host lookups ---

void setSimulatedHosts(std::map<std::string, std::vector<std::string>> table) {
    std::lock_guard lock(injected().mutex);
    injected().hosts = std::move(table);
}

void clearSimulatedHosts() {
    std::lock_guard lock(injected().mutex);
    injected().hosts.reset();
}

bool hasSimulatedHosts() {
    std::lock_guard lock(injected().mutex);
    return injected().hosts.has_value();
}

std::vector<std::string> resolveIPv4(const std::string& host) {
    if (host.empty()) return {};
    if (auto table = injectedHosts()) {
        std::vector<std::string> out;
        for (auto& text : tableLookup(*table, host))
            if (isIPv4Text(text)) out.push_back(text);
        return out;
    }
    return systemLookup(host, AF_INET);
}

std::vector<std::string> resolveAddresses(const std::string& host) {
    if (host.empty()) return {};
    if (auto table = injectedHosts()) return tableLookup(*table, host);
    return systemLookup(host, AF_UNSPEC);
}

std::optional<std::string> addressInfoIPv6(const std::string& text, int* errorCode) {
    if (errorCode) *errorCode = 0;
    if (auto table = injectedHosts()) {
        // The simulated home is an IPv4 network: nothing is synthesized, only IPv6 entries answer.
        if (text.empty() || (!isIPv4Text(text) && !isIPv6Text(text) && !table->count(text))) {
            if (errorCode) *errorCode = EAI_NONAME;
            return std::nullopt;
        }
        for (const auto& address : tableLookup(*table, text)) {
            if (auto bytes = parseIPv6(address)) return ipv6ToString(*bytes);
        }
        return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* results = nullptr;
    const int result = getaddrinfo(text.empty() ? nullptr : text.c_str(), nullptr, &hints, &results);
    if (result != 0) {
        if (errorCode) *errorCode = result;
        return std::nullopt;
    }
    std::optional<std::string> answer;
    for (addrinfo* r = results; r && !answer; r = r->ai_next) {
        if (r->ai_family == AF_INET6) {
            std::string address = textOf(r->ai_addr);
            if (!address.empty()) answer = std::move(address);
        }
    }
    freeaddrinfo(results);
    return answer;
}

// --- address texts ---

bool parseIPv4(const std::string& text, std::uint32_t& hostOrder) {
    // A NUL inside the text would end it early for the C parser: refuse it.
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    in_addr address{};
    if (inet_aton(text.c_str(), &address) == 0) return false;
    hostOrder = ntohl(address.s_addr);
    return true;
}

std::optional<std::array<std::uint8_t, 16>> parseIPv6(const std::string& text) {
    in6_addr address{};
    if (text.find('\0') != std::string::npos || inet_pton(AF_INET6, text.c_str(), &address) != 1) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), &address, bytes.size());
    return bytes;
}

std::string ipv4ToString(std::uint32_t hostOrder) {
    in_addr address{};
    address.s_addr = htonl(hostOrder);
    char buffer[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, buffer, sizeof buffer);
    return buffer;
}

std::string ipv6ToString(const std::array<std::uint8_t, 16>& bytes) {
    in6_addr address{};
    std::memcpy(&address, bytes.data(), bytes.size());
    char buffer[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &address, buffer, sizeof buffer);
    return buffer;
}

bool isWirelessInterface(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::path("/sys/class/net") / name;
    return std::filesystem::exists(base / "wireless", ec) || std::filesystem::exists(base / "phy80211", ec);
}

// --- SocketAddress ---

SocketAddress SocketAddress::fromIPv4(std::uint32_t hostOrder, std::uint16_t port) {
    SocketAddress address;
    address.ipv4 = hostOrder;
    address.port = port;
    return address;
}

std::optional<SocketAddress> SocketAddress::fromText(const std::string& text) {
    std::uint32_t v4 = 0;
    if (parseIPv4(text, v4)) return fromIPv4(v4);
    if (auto v6 = parseIPv6(text)) {
        SocketAddress address;
        address.family = AddressFamily::IPv6;
        address.length = 28;
        address.ipv6 = *v6;
        return address;
    }
    return std::nullopt;
}

bool SocketAddress::isValid() const {
    return family == AddressFamily::IPv4 ? length >= sizeof(sockaddr_in) : length >= sizeof(sockaddr_in6);
}

bool SocketAddress::isZero() const {
    if (family == AddressFamily::IPv4) return ipv4 == 0;
    return std::all_of(ipv6.begin(), ipv6.end(), [](std::uint8_t b) { return b == 0; });
}

bool SocketAddress::isLoopback() const {
    if (family == AddressFamily::IPv4) return (ipv4 >> 24) == 127;
    std::array<std::uint8_t, 16> one{};
    one[15] = 1;
    return ipv6 == one;
}

std::string SocketAddress::addressText() const {
    return family == AddressFamily::IPv4 ? ipv4ToString(ipv4) : ipv6ToString(ipv6);
}

}  // namespace platform::net
