#include "model/KSTopologyNode.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "model/KSSignalQualityMapping.h"
#include "requests/common/KSRequestTopology.h"
#include "support/KSLogger.h"

namespace kestrune {

using platform::JSON;

namespace {

const KSVAPInterfaceListRef& emptyVAPList() {
    static const KSVAPInterfaceListRef empty = std::make_shared<const KSVAPInterfaceList>();
    return empty;
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// "a b  c" gives "a", "b", "", "c": tags are split at single blanks, as the gateway writes them.
bool hasToken(const std::string& tags, const std::string& token) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = tags.find(' ', start);
        const std::size_t length = (end == std::string::npos ? tags.size() : end) - start;
        if (tags.compare(start, length, token) == 0 && length == token.size()) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

/// Whether `path` is `prefix` or lies below it, by whole components: "HGW/lan/wl0" is under "HGW/lan",
/// "HGW/lanX/wl0" is not.
bool pathIsUnder(const std::string& path, const std::string& prefix) {
    return path == prefix || startsWith(path, prefix + "/");
}

/// A JSON number read as an integer; std::nullopt for any other kind (a member of the wrong type is absent).
std::optional<std::int64_t> numberMember(const JSON* value) {
    if (value == nullptr || !value->is_number()) return std::nullopt;
    return platform::integerValue(value);
}

}  // namespace

KSTopologyNode::KSTopologyNode(KSTopologyJSONRef nodeDictionary, KSTopologyNodeList parentNodeList,
                               KSVAPInterfaceListRef vapInterfaceList)
    : nodeDictionary_(nodeDictionary ? std::move(nodeDictionary) : std::make_shared<const JSON>(JSON::object())),
      parentNodeList_(std::move(parentNodeList)),
      vapInterfaceList_(vapInterfaceList ? std::move(vapInterfaceList) : emptyVAPList()) {}

std::shared_ptr<KSTopologyNode> KSTopologyNode::withDictionary(JSON nodeDictionary, KSTopologyNodeList parentNodeList,
                                                               KSVAPInterfaceList vapInterfaceList) {
    return std::make_shared<KSTopologyNode>(std::make_shared<const JSON>(std::move(nodeDictionary)),
                                            std::move(parentNodeList),
                                            std::make_shared<const KSVAPInterfaceList>(std::move(vapInterfaceList)));
}

std::optional<std::string> KSTopologyNode::stringMember(const char* name) const {
    return platform::stringValue(platform::member(*nodeDictionary_, name));
}

std::optional<std::string> KSTopologyNode::key() const { return stringMember("Key"); }
std::optional<std::string> KSTopologyNode::tags() const { return stringMember("Tags"); }
std::optional<std::string> KSTopologyNode::macAddress() const { return stringMember("PhysAddress"); }
std::optional<std::string> KSTopologyNode::iconDeviceType() const { return stringMember("DeviceType"); }
std::optional<std::string> KSTopologyNode::operatingFrequencyBand() const {
    return stringMember("OperatingFrequencyBand");
}
std::optional<std::string> KSTopologyNode::dhcpv4ServerMinAddress() const {
    return stringMember("DHCPv4ServerMinAddress");
}
std::optional<std::string> KSTopologyNode::dhcpv4ServerMaxAddress() const {
    return stringMember("DHCPv4ServerMaxAddress");
}
std::optional<std::string> KSTopologyNode::vpnUsername() const {
    return platform::stringValue(platform::objectForKeyList(*nodeDictionary_, {"VPNClient", "Username"}));
}
std::optional<std::string> KSTopologyNode::vpnPublicIP() const {
    return platform::stringValue(platform::objectForKeyList(*nodeDictionary_, {"VPNClient", "PublicIPAddress"}));
}

std::int64_t KSTopologyNode::channel() const {
    return numberMember(platform::member(*nodeDictionary_, "Channel")).value_or(NSNotFound);
}

bool KSTopologyNode::hasDeviceTag(const std::string& tag) const {
    const auto text = tags();
    if (!text || text->empty()) return false;
    return hasToken(*text, tag);
}

bool KSTopologyNode::hasInterfaceTag() const { return hasDeviceTag("interface"); }
bool KSTopologyNode::hasVpnClientTag() const { return hasDeviceTag("vpnclient"); }

KSTopologyNodeDeviceType KSTopologyNode::deviceType() const {
    const auto nodeKey = key();
    if (!nodeKey || nodeKey->empty()) return KSTopologyNodeDeviceTypeUnknown;
    if (*nodeKey == "HGW") return KSTopologyNodeDeviceTypeHarbex;
    const auto text = tags();
    if (!text || text->empty()) return KSTopologyNodeDeviceTypeUnknown;
    const bool ssw = hasToken(*text, "ssw");
    const bool vidora = hasToken(*text, "vidora");
    if (ssw && !vidora) return KSTopologyNodeDeviceTypeMeshel;
    if (hasToken(*text, "netwwan")) return KSTopologyNodeDeviceTypeSkyrel;
    if (vidora) return KSTopologyNodeDeviceTypeVidora;
    return KSTopologyNodeDeviceTypeUnknown;
}

std::optional<std::string> KSTopologyNode::name() const {
    const auto type = deviceType();
    if (type == KSTopologyNodeDeviceTypeHarbex) return std::string("Harbex");
    auto value = stringMember("Name");
    if (!value && type == KSTopologyNodeDeviceTypeMeshel) return std::string("Meshel");
    return value;
}

std::optional<std::string> KSTopologyNode::UUID() const {
    if (deviceType() != KSTopologyNodeDeviceTypeMeshel) {
        KSLogDebug("UUID can only be retrieved for Meshel");
        return std::nullopt;
    }
    const JSON* children = platform::arrayValue(platform::member(*nodeDictionary_, "Children"));
    if (children == nullptr) return std::nullopt;
    for (const auto& child : *children) {
        const auto childKey = platform::stringValue(platform::member(child, "Key"));
        if (!childKey || childKey->empty() || !startsWith(*childKey, "uuid:")) continue;
        std::string result = *childKey;
        for (std::size_t at; (at = result.find("uuid:")) != std::string::npos;) result.erase(at, 5);
        return result;
    }
    return std::nullopt;
}

std::optional<std::string> KSTopologyNode::ipv4Address() const {
    if (deviceType() == KSTopologyNodeDeviceTypeHarbex) {
        KSLogDebug("Device is Harbex, retrieving IPv4 address from LAN node");
        const auto lan = harbexLANNode();
        if (!lan) {
            KSLogDebug("Harbex LAN node not found");
            return std::nullopt;
        }
        auto address = lan->ipv4Address();
        KSLogDebug("Harbex IPv4 Address: %@", address);
        return address;
    }
    if (const JSON* list = platform::arrayValue(platform::member(*nodeDictionary_, "IPv4Address"))) {
        for (const auto& entry : *list) {
            const auto address = platform::stringValue(platform::member(entry, "Address"));
            if (address && platform::stringValue(platform::member(entry, "Status")) == "reachable") return address;
        }
    }
    KSLogDebug("No active IPv4 address found");
    return std::nullopt;
}

std::optional<std::string> KSTopologyNode::ipv6Address() const {
    const JSON* list = platform::arrayValue(platform::member(*nodeDictionary_, "IPv6Address"));
    if (list != nullptr) {
        for (const char* scope : {"global", "site", "link", "host", "nowhere"}) {
            for (const auto& entry : *list) {
                const auto address = platform::stringValue(platform::member(entry, "Address"));
                const auto entryScope = platform::stringValue(platform::member(entry, "Scope"));
                if (!address || !entryScope) continue;
                if (platform::stringValue(platform::member(entry, "Status")) != "reachable") continue;
                if (*entryScope != scope) continue;
                KSLogDebug("IPv6 Address found (scope: %@): %@", scope, *address);
                return address;
            }
        }
    }
    KSLogDebug("No active IPv6 address found");
    return std::nullopt;
}

KSTopologyNodeLinkType KSTopologyNode::linkType() const {
    const std::string interfaceName = lowercased(stringMember("InterfaceName").value_or(""));
    if (interfaceName.empty()) return KSTopologyNodeLinkTypeUnknown;
    if (startsWith(interfaceName, "wl")) return KSTopologyNodeLinkTypeWLAN;
    if (startsWith(interfaceName, "eth")) {
        // A device on an extender's Ethernet-named port that hangs below one of the extender's Wi-Fi access
        // points is in fact on Wi-Fi.
        const auto infrastructure = parentNodes();
        if (!infrastructure.empty() && infrastructure.back()->deviceType() == KSTopologyNodeDeviceTypeMeshel &&
            !parentNodeList_.empty()) {
            const auto parentName = parentNodeList_.back()->name();
            if (parentName && startsWith(lowercased(*parentName), "wl")) {
                KSLogDebug(
                    "Workaround: InterfaceName is %@ but device is connected to parent Meshel interface %@, "
                    "considering linkType to be WLAN",
                    interfaceName, *parentName);
                return KSTopologyNodeLinkTypeWLAN;
            }
        }
        return KSTopologyNodeLinkTypeEthernet;
    }
    if (startsWith(interfaceName, "_")) {
        if (contains(interfaceName, "_wl")) return KSTopologyNodeLinkTypeWLAN;
        if (contains(interfaceName, "_eth")) return KSTopologyNodeLinkTypeEthernet;
        const std::string layer2 = lowercased(stringMember("Layer2Interface").value_or(""));
        if (layer2.empty()) return KSTopologyNodeLinkTypeUnknown;
        if (contains(layer2, "wl")) return KSTopologyNodeLinkTypeWLAN;
        if (contains(layer2, "eth")) return KSTopologyNodeLinkTypeEthernet;
        return KSTopologyNodeLinkTypeUnknown;
    }
    return KSTopologyNodeLinkTypeUnknown;
}

std::optional<std::int64_t> KSTopologyNode::signalStrengthValue() const {
    const JSON* value = platform::member(*nodeDictionary_, "SignalStrength");
    if (value == nullptr) return std::nullopt;
    if (value->is_number()) return platform::integerValue(value);
    if (value->is_string()) {
        const auto text = platform::stringValue(value);
        if (!text || text->empty()) return std::nullopt;
        return platform::integerValue(value);
    }
    return std::nullopt;
}

std::int64_t KSTopologyNode::wlanSignalQuality() const {
    if (linkType() == KSTopologyNodeLinkTypeEthernet) return 0;
    const auto strength = signalStrengthValue();
    if (!strength || *strength == 0) {
        KSLogDebug("SignalStrength data not available");
        return 0;
    }
    return KSSignalQualityMapping::wlanSignalQualityStrength(*strength);
}

std::int64_t KSTopologyNode::wlanTestSignalQuality() const {
    if (linkType() == KSTopologyNodeLinkTypeEthernet) return 0;
    const auto strength = signalStrengthValue();
    if (!strength || *strength == 0) {
        KSLogDebug("SignalStrength data not available");
        return 0;
    }
    return KSSignalQualityMapping::wlanTestSignalQualityStrength(*strength);
}

std::int64_t KSTopologyNode::locationFinderSignalQuality() const {
    if (linkType() == KSTopologyNodeLinkTypeEthernet) return 0;
    const auto strength = signalStrengthValue();
    if (!strength) {
        KSLogInfo("SignalStrength key not found");
        return 0;
    }
    switch (wlanRange()) {
        case KSTopologyNodeWLANRange5ghz:
            return KSSignalQualityMapping::locationFinderSignalQualityFor5ghzStrength(*strength);
        case KSTopologyNodeWLANRange24ghz:
            return KSSignalQualityMapping::locationFinderSignalQualityFor24ghzStrength(*strength);
        default:
            KSLogDebug("WORKAROUND: Returning 2.4ghz strength because WLAN range is unknown");
            return KSSignalQualityMapping::locationFinderSignalQualityFor24ghzStrength(*strength);
    }
}

KSTopologyNodeLinkQuality KSTopologyNode::linkQuality() const {
    const auto type = deviceType();
    if (type != KSTopologyNodeDeviceTypeMeshel && type != KSTopologyNodeDeviceTypeSkyrel) {
        return KSTopologyNodeLinkQualityNotApplicable;
    }
    switch (linkType()) {
        case KSTopologyNodeLinkTypeEthernet:
            return KSTopologyNodeLinkQualityGood;
        case KSTopologyNodeLinkTypeWLAN:
            switch (wlanSignalQuality()) {
                case 1:
                case 2:
                    return KSTopologyNodeLinkQualityGood;
                case 3:
                case 4:
                    return KSTopologyNodeLinkQualityPoor;
                default:
                    return KSTopologyNodeLinkQualityNotApplicable;
            }
        default:
            return KSTopologyNodeLinkQualityNotApplicable;
    }
}

KSTopologyNodeList KSTopologyNode::parentNodes() const {
    KSTopologyNodeList result;
    for (const auto& parent : parentNodeList_) {
        const auto type = parent->deviceType();
        if (type == KSTopologyNodeDeviceTypeHarbex || type == KSTopologyNodeDeviceTypeMeshel) result.push_back(parent);
    }
    return result;
}

std::optional<std::string> KSTopologyNode::parentName() const {
    const auto parents = parentNodes();
    if (parents.empty()) return std::nullopt;
    return parents.back()->name();
}

std::string KSTopologyNode::parentNodesString() const { return pathStringFromNodeList(parentNodeList_); }

std::string KSTopologyNode::pathStringFromNodeList(const KSTopologyNodeList& nodeList) {
    std::string path;
    for (std::size_t i = 0; i < nodeList.size(); ++i) {
        if (i > 0) path += '/';
        path += (nodeList[i] ? nodeList[i]->key() : std::nullopt).value_or("nil");
    }
    return path;
}

KSTopologyNodeList KSTopologyNode::connectedDevices() const {
    KSTopologyNodeList walked;
    const bool gateway = deviceType() == KSTopologyNodeDeviceTypeHarbex;
    const std::int64_t depth = gateway ? 3 : 2;
    KSRequestTopology::walkTopology(nodeDictionary_, vapInterfaceList_,
                                    KSRequestTopology::matchActiveDevicesWithTag("ipv4", &walked, depth, depth));
    KSTopologyNodeList result;
    const std::string homeSide = KSFormat("%@/%@", "HGW", "lan");
    for (const auto& node : walked) {
        if (node->name() == "harbex-nas") continue;
        // The gateway's own devices are those on its home side; the path is compared by whole components.
        if (gateway && !pathIsUnder(node->parentNodesString(), homeSide)) continue;
        result.push_back(node);
    }
    if (KSLogger::sharedInstance()->wantsLevel(KSLogLevelDebug)) {
        std::string list;
        for (const auto& node : result) list += (list.empty() ? "" : ", ") + node->description();
        KSLogDebug("Matched device list: (%@)", list);
    }
    return result;
}

std::optional<std::string> KSTopologyNode::meshelFirmwareVersion() const {
    if (deviceType() != KSTopologyNodeDeviceTypeMeshel) {
        KSLogDebug("Firmware version can only be retrieved for Meshel");
        return std::nullopt;
    }
    return platform::stringValue(platform::objectForKeyList(*nodeDictionary_, {"SSW", "SoftwareVersion"}));
}

std::int64_t KSTopologyNode::meshelLEDBrightness() const {
    if (deviceType() != KSTopologyNodeDeviceTypeMeshel) {
        KSLogDebug("LED brightness can only be retrieved for Meshel");
        return NSNotFound;
    }
    const JSON* leds = platform::arrayValue(platform::objectForKeyList(*nodeDictionary_, {"SSW", "LED"}));
    if (leds == nullptr || leds->empty()) {
        KSLogInfo("LED array does not contain elements, probably pre-R10 firmware");
        return NSNotFound;
    }
    const auto brightness = numberMember(platform::member(leds->front(), "Brightness"));
    if (!brightness) {
        KSLogDebug("LED brightness value not found, probably pre-R10 firmware");
        return NSNotFound;
    }
    return *brightness;
}

KSTopologyNodePairingState KSTopologyNode::pairingState() const {
    if (deviceType() != KSTopologyNodeDeviceTypeMeshel) {
        KSLogDebug("SAHpairing state can only be retrieved for Meshel");
        return KSTopologyNodePairingStateUnknown;
    }
    const auto state = platform::stringValue(platform::objectForKeyList(*nodeDictionary_, {"SSW", "State"}));
    if (state == "Discovered") return KSTopologyNodePairingStateDiscovered;
    if (state == "Paired") return KSTopologyNodePairingStatePaired;
    if (state == "Synced") return KSTopologyNodePairingStateSynced;
    return KSTopologyNodePairingStateUnknown;
}

bool KSTopologyNode::isActive() const {
    const JSON* active = platform::member(*nodeDictionary_, "Active");
    if (active != nullptr && active->is_boolean() && platform::boolValue(active)) return true;
    return deviceType() == KSTopologyNodeDeviceTypeHarbex;
}

std::int64_t KSTopologyNode::portNumberInInterfaceString(const std::string& interfaceString,
                                                         std::uint64_t forLinkType) const {
    std::string prefix;
    if (forLinkType == KSTopologyNodeLinkTypeEthernet) {
        prefix = "eth";
    } else if (forLinkType == KSTopologyNodeLinkTypeWLAN) {
        prefix = "wl";
    } else {
        if (forLinkType == KSTopologyNodeLinkTypeUnknown) KSLogDebug("No pattern for unknown link type");
        KSLogDebug("Could not find pattern to match for link type %@", stringFromKSTopologyNodeLinkType(forLinkType));
        return NSNotFound;
    }
    // The first place where the prefix is followed by at least one digit (the pattern "<prefix>([0-9]+)").
    for (std::size_t at = interfaceString.find(prefix); at != std::string::npos;
         at = interfaceString.find(prefix, at + 1)) {
        std::size_t digit = at + prefix.size();
        if (digit >= interfaceString.size() || !std::isdigit(static_cast<unsigned char>(interfaceString[digit]))) {
            continue;
        }
        std::int64_t port = 0;
        for (; digit < interfaceString.size() && std::isdigit(static_cast<unsigned char>(interfaceString[digit]));
             ++digit) {
            const int d = interfaceString[digit] - '0';
            port = port > (NSNotFound - d) / 10 ? NSNotFound : port * 10 + d;  // saturates
        }
        KSLogDebug("Port number: %ld", port);
        return port;
    }
    KSLogDebug("Could not determine port number");
    return NSNotFound;
}

std::int64_t KSTopologyNode::ethernetPort() const {
    if (linkType() != KSTopologyNodeLinkTypeEthernet) {
        KSLogDebug("ethernetPort only works for Ethernet-connected devices");
        return NSNotFound;
    }
    const auto port =
        portNumberInInterfaceString(lowercased(stringMember("InterfaceName").value_or("")), KSTopologyNodeLinkTypeEthernet);
    if (port == NSNotFound) KSLogDebug("Could not find suitable ethernetPort");
    return port;
}

const KSVAPInterface* KSTopologyNode::vapInterfaceForInterfaceName() const {
    const auto interfaceName = stringMember("InterfaceName");
    if (!interfaceName) return nullptr;
    for (const auto& vap : *vapInterfaceList_) {
        if (vap && vap->key() == interfaceName) return vap.get();
    }
    return nullptr;
}

KSTopologyNodeWLANRange KSTopologyNode::wlanRange() const {
    if (linkType() != KSTopologyNodeLinkTypeWLAN) {
        KSLogDebug("wlanRange only works for WLAN-connected devices");
        return KSTopologyNodeWLANRangeUnknown;
    }
    const KSVAPInterface* vap = vapInterfaceForInterfaceName();
    if (vap == nullptr) return KSTopologyNodeWLANRangeUnknown;
    if (vap->operatingFrequencyBand() == "2.4GHz") return KSTopologyNodeWLANRange24ghz;
    if (vap->operatingFrequencyBand() == "5GHz") return KSTopologyNodeWLANRange5ghz;
    KSLogDebug("No usable operatingFrequencyBand, returning unknown");
    return KSTopologyNodeWLANRangeUnknown;
}

std::int64_t KSTopologyNode::wlanSignalStrength() const {
    if (linkType() != KSTopologyNodeLinkTypeWLAN) {
        KSLogDebug("wlanSignalStrength only works for WLAN-connected devices");
        return NSNotFound;
    }
    const auto strength = signalStrengthValue();
    if (!strength || *strength == 0) return NSNotFound;
    return *strength;
}

std::int64_t KSTopologyNode::wlanChannel() const {
    if (linkType() != KSTopologyNodeLinkTypeWLAN) {
        KSLogDebug("wlanChannel only works for WLAN-connected devices");
        return NSNotFound;
    }
    const KSVAPInterface* vap = vapInterfaceForInterfaceName();
    return vap ? vap->channel() : NSNotFound;
}

std::optional<platform::Date> KSTopologyNode::lastConnection() const {
    const auto text = stringMember("LastConnection");
    if (!text || text->empty()) {
        KSLogDebug("Could not retrieve lastConnectionString");
        return std::nullopt;
    }
    auto date = rfc3339DateFormatter().dateFromString(*text);
    if (!date) KSLogDebug("Could not create date from lastConnectionString");
    return date;
}

std::shared_ptr<KSTopologyNode> KSTopologyNode::harbexLANNode() const {
    if (deviceType() != KSTopologyNodeDeviceTypeHarbex) {
        KSLogDebug("harbexLANNode only works for Harbex device type");
        return nullptr;
    }
    KSTopologyNodeList found;
    KSRequestTopology::walkTopology(nodeDictionary_, vapInterfaceList_,
                                    KSRequestTopology::matchActiveDevicesWithKey("lan", &found, -1, -1));
    if (found.empty()) {
        KSLogInfo("Node with key %@ not found", "lan");
        return nullptr;
    }
    return found.front();
}

const platform::DateFormatter& KSTopologyNode::rfc3339DateFormatter() {
    static const platform::DateFormatter formatter("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'", "en_US_POSIX",
                                                   platform::TimeZone::gmt());
    return formatter;
}

std::string KSTopologyNode::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return KSFormat(
        "<%@: %@> key = %@, deviceType = %@, name = %@, macAddress = %@, ipv4Address = %@, ipv6Address = %@, "
        "linkType = %@, parentNodeList = %@, tags = %@",
        "KSTopologyNode", address, key(), stringFromKSTopologyNodeDeviceType(deviceType()), name(), macAddress(),
        ipv4Address(), ipv6Address(), stringFromKSTopologyNodeLinkType(linkType()), parentNodesString(), tags());
}

std::optional<std::string> stringFromKSTopologyNodeDeviceType(std::uint64_t value) {
    switch (value) {
        case KSTopologyNodeDeviceTypeUnknown: return "KSTopologyNodeDeviceTypeUnknown";
        case KSTopologyNodeDeviceTypeHarbex: return "KSTopologyNodeDeviceTypeHarbex";
        case KSTopologyNodeDeviceTypeMeshel: return "KSTopologyNodeDeviceTypeMeshel";
        case KSTopologyNodeDeviceTypeSkyrel: return "KSTopologyNodeDeviceTypeSkyrel";
        case KSTopologyNodeDeviceTypeVidora: return "KSTopologyNodeDeviceTypeVidora";
        default: return std::nullopt;
    }
}

std::optional<std::string> stringFromKSTopologyNodeLinkType(std::uint64_t value) {
    switch (value) {
        case KSTopologyNodeLinkTypeUnknown: return "KSTopologyNodeLinkTypeUnknown";
        case KSTopologyNodeLinkTypeEthernet: return "KSTopologyNodeLinkTypeEthernet";
        case KSTopologyNodeLinkTypeWLAN: return "KSTopologyNodeLinkTypeWLAN";
        default: return std::nullopt;
    }
}

std::optional<std::string> stringFromKSTopologyNodePairingState(std::uint64_t value) {
    switch (value) {
        case KSTopologyNodePairingStateUnknown: return "KSTopologyNodePairingStateUnknown";
        case KSTopologyNodePairingStateDiscovered: return "KSTopologyNodePairingStateDiscovered";
        case KSTopologyNodePairingStatePaired: return "KSTopologyNodePairingStatePaired";
        case KSTopologyNodePairingStateSynced: return "KSTopologyNodePairingStateSynced";
        default: return std::nullopt;
    }
}

std::optional<std::string> stringFromKSTopologyNodeWLANRange(std::uint64_t value) {
    switch (value) {
        case KSTopologyNodeWLANRangeUnknown: return "KSTopologyNodeWLANRangeUnknown";
        case KSTopologyNodeWLANRange24ghz: return "KSTopologyNodeWLANRange24ghz";
        case KSTopologyNodeWLANRange5ghz: return "KSTopologyNodeWLANRange5ghz";
        default: return std::nullopt;
    }
}

}  // namespace kestrune
