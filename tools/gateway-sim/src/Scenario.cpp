/*
 * Turns a scenario file into a Scenario. loadScenario resolves a bare name to the built-in folder
 * or takes a path as given, then passes the file's text to parseScenario. Parsing checks the
 * syntax (with an editor-style line and column), the nesting depth, the required credentials and
 * the optional gateway, phone, faults and topology sections. The first problem throws
 * std::runtime_error naming the scenario. When the phone has a placement, placePhone moves or
 * creates its node in the topology copy before the untouched document is stored too.
 */
#include "gatewaysim/Scenario.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/foundation/JSON.h"

namespace gatewaysim {
namespace {

// Gives an empty string when `object` is not an object, lacks `name`, or holds a non-string there,
// so callers treat absent and mistyped members alike.
std::string stringMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return {};
    auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Where the text stops being JSON, as an editor counts it, and why: "not JSON: line 1, column 9: ...". The parser
// reports the byte it stopped at (1 for the first, one past the end for a text cut short); the line is counted in
// line feeds before it, the column in characters (UTF-8 sequences) from the line's start.
std::string syntaxProblem(const std::string& text, const nlohmann::json::parse_error& error) {
    const std::size_t stop = std::min<std::size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
    const std::size_t lineStart = stop == 0 ? 0 : text.rfind('\n', stop - 1) + 1;  // npos + 1 == 0: the first line
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < stop; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;  // a continuation byte adds none
    // The parser's own words follow its place ("[json.exception.parse_error.101] parse error at line 1, column 9:
    // syntax error while parsing ..."): the part after it.
    std::string reason = error.what();
    // When the message has no "column " or no ": " after it, the parser's whole message is kept as
    // the reason.
    if (const auto at = reason.find("column "); at != std::string::npos) {
        if (const auto colon = reason.find(": ", at); colon != std::string::npos) reason.erase(0, colon + 2);
    }
    return "not JSON: line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

// A fault without a count stays for the life of the run (counts are summed as int by pendingFaultCalls).
constexpr int kEveryCall = 1000000;

// The kind must equal a name from faultKindName, or the entry is refused by name. Every other
// member is optional and is read only when it has the expected JSON type. So a non-integer count
// falls back to kEveryCall rather than failing.
Fault parseFault(const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) throw std::runtime_error("scenario " + where + ": a fault must be an object");
    const std::string kindName = stringMember(entry, "kind");
    Fault fault;
    bool known = false;
    for (auto kind : {Fault::Kind::HttpStatus, Fault::Kind::Delay, Fault::Kind::NotJson, Fault::Kind::NoStatus,
                      Fault::Kind::DropConnection, Fault::Kind::Hang, Fault::Kind::RawBody}) {
        if (kindName == faultKindName(kind)) {
            fault.kind = kind;
            known = true;
        }
    }
    if (!known) throw std::runtime_error("scenario " + where + ": unknown fault kind \"" + kindName + "\"");
    fault.match = stringMember(entry, "match");
    fault.count = kEveryCall;
    if (auto count = entry.find("count"); count != entry.end() && count->is_number_integer()) fault.count = count->get<int>();
    if (auto code = entry.find("statusCode"); code != entry.end() && code->is_number_integer())
        fault.statusCode = code->get<int>();
    if (auto delay = entry.find("delaySeconds"); delay != entry.end() && delay->is_number())
        fault.delaySeconds = delay->get<double>();
    if (auto login = entry.find("includeLogin"); login != entry.end() && login->is_boolean())
        fault.includeLogin = login->get<bool>();
    fault.body = stringMember(entry, "body");
    return fault;
}

// Whether arrays and objects nest deeper than `limit` (the document itself is level 1). A walk of its own: the
// simulator's recursive steps (copies, the answer's text) must never meet such a document.
bool nestsDeeperThan(const nlohmann::json& document, int limit) {
    // Uses an explicit stack, so a deep document cannot exhaust the call stack while it is
    // measured. Only arrays and objects count. In {"a":[1]} the object is level 1 and the array
    // level 2, so a limit of 1 gives true. With a limit of 2, the scalar 1 at level 3 is skipped
    // and the answer is false.
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&document, 1}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured()) continue;
        if (depth > limit) return true;
        for (const auto& element : *value) pending.emplace_back(&element, depth + 1);
    }
    return false;
}

// Tags is one space-separated string. Padding it and the tag with spaces matches whole words only,
// so "vap" is found in "lan vap" but not in "lan vapx".
bool hasTag(const nlohmann::json& node, const std::string& tag) {
    if (!node.is_object()) return false;
    auto tags = node.find("Tags");
    if (tags == node.end() || !tags->is_string()) return false;
    std::string text = " " + tags->get<std::string>() + " ";
    return text.find(" " + tag + " ") != std::string::npos;
}

std::string keyOf(const nlohmann::json& node) { return stringMember(node, "Key"); }

bool holdsAddress(const nlohmann::json& node, const std::string& address) {
    auto list = node.find("IPv4Address");
    if (list == node.end() || !list->is_array()) return false;
    for (const auto& entry : *list)
        if (stringMember(entry, "Address") == address) return true;
    return false;
}

/// Takes the first node (depth first) holding `address` out of the tree below `node`; null when there is none.
nlohmann::json takeNodeWithAddress(nlohmann::json& node, const std::string& address) {
    // Nodes tagged interface are never taken themselves, but their children are still searched.
    // The match is moved out before its slot is erased, and the search returns at the first one,
    // leaving any later holder of the address in place.
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return nullptr;
    for (std::size_t i = 0; i < children->size(); ++i) {
        auto& child = (*children)[i];
        if (!child.is_object()) continue;
        if (!hasTag(child, "interface") && holdsAddress(child, address)) {
            nlohmann::json taken = std::move(child);
            children->erase(children->begin() + static_cast<std::ptrdiff_t>(i));
            return taken;
        }
        auto found = takeNodeWithAddress(child, address);
        if (!found.is_null()) return found;
    }
    return nullptr;
}

nlohmann::json* findNodeWithKey(nlohmann::json& node, const std::string& key) {
    if (!node.is_object()) return nullptr;
    if (keyOf(node) == key) return &node;
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return nullptr;
    for (auto& child : *children)
        if (auto found = findNodeWithKey(child, key)) return found;
    return nullptr;
}

/// The first interface node below `node` that matches, without looking inside other extenders.
nlohmann::json* findInterface(nlohmann::json& node, const std::function<bool(const nlohmann::json&)>& matches) {
    // Children tagged ssw are skipped whole. A matching interface is returned before its own
    // children are searched, and any other object is descended into.
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return nullptr;
    for (auto& child : *children) {
        if (!child.is_object() || hasTag(child, "ssw")) continue;
        if (hasTag(child, "interface") && matches(child)) return &child;
        if (auto found = findInterface(child, matches)) return found;
    }
    return nullptr;
}

// Does nothing without a placement object. Otherwise it marks the phone's node active and hangs it
// under an interface of the parent node that suits the link; the parent defaults to HGW and the
// link to wifi.
void placePhone(Scenario& scenario, const nlohmann::json& phone, const std::string& where) {
    const auto placement = phone.find("placement");
    if (placement == phone.end() || !placement->is_object()) return;
    auto fail = [&](const std::string& why) { throw std::runtime_error("scenario " + where + ": phone placement " + why); };
    if (scenario.phoneWifiAddress.empty()) fail("needs the phone's \"wifiAddress\"");
    if (!scenario.topology.is_object()) fail("needs a topology");
    const std::string parentKey = stringMember(*placement, "parent").empty() ? "HGW" : stringMember(*placement, "parent");
    const std::string link = stringMember(*placement, "link").empty() ? "wifi" : stringMember(*placement, "link");
    if (link != "wifi" && link != "ethernet") fail("link must be \"wifi\" or \"ethernet\"");

    // Taking an existing node out keeps the phone from appearing twice once it is re-added, and
    // keeps that node's other members. When no node holds the address, one is built from the
    // phone's name and idiom.
    nlohmann::json node = takeNodeWithAddress(scenario.topology, scenario.phoneWifiAddress);
    if (node.is_null()) {
        node = {{"Key", "02:00:00:00:00:34"},
                {"Name", scenario.phoneName.empty() ? std::string("Phone") : scenario.phoneName},
                {"Tags", "lan edev mac physical ipv4 dhcp"},
                {"PhysAddress", "02:00:00:00:00:34"},
                {"DeviceType", scenario.phoneIdiom == "tablet" ? "ipad" : "smartphone"},
                {"IPv4Address", nlohmann::json::array({{{"Address", scenario.phoneWifiAddress}, {"Status", "reachable"}}})}};
    }
    node["Active"] = true;

    // Looked up only after the phone's node is erased, so that erase cannot shift the array the
    // parent pointer points into.
    nlohmann::json* parent = findNodeWithKey(scenario.topology, parentKey);
    if (!parent) fail("parent \"" + parentKey + "\" is not in the topology");
    nlohmann::json* target = nullptr;
    std::string interfaceName;
    if (link == "wifi") {
        const std::string band = stringMember(*placement, "band");
        // An empty band accepts any access point. Otherwise OperatingFrequencyBand must equal it
        // exactly, and the first match in depth-first order wins.
        target = findInterface(*parent, [&](const nlohmann::json& n) {
            return hasTag(n, "vap") && (band.empty() || stringMember(n, "OperatingFrequencyBand") == band);
        });
        if (!target) fail("parent \"" + parentKey + "\" has no matching Wi-Fi access point");
        interfaceName = keyOf(*target);
        auto strength = placement->find("signalStrength");
        node["SignalStrength"] = strength != placement->end() && strength->is_number_integer() ? strength->get<int>() : -50;
    } else {
        // Ethernet ports are interfaces whose Key starts with "eth". A parent other than HGW that
        // has none takes the phone directly, under the name "eth0". HGW itself must have such a
        // port.
        target = findInterface(*parent, [](const nlohmann::json& n) { return keyOf(n).rfind("eth", 0) == 0; });
        if (!target && parentKey != "HGW") target = parent;
        if (!target) fail("parent \"" + parentKey + "\" has no Ethernet port");
        interfaceName = target == parent ? "eth0" : keyOf(*target);
        node.erase("SignalStrength");
    }
    node["InterfaceName"] = interfaceName;
    node["Layer2Interface"] = interfaceName;
    // operator[] creates a missing Children member as null; that, or any other non-array value, is
    // replaced by an empty array before the append.
    auto& children = (*target)["Children"];
    if (!children.is_array()) children = nlohmann::json::array();
    children.push_back(std::move(node));
}

}  // namespace

// A name containing a slash or ending in ".json" is a path and is used as given. Anything else is
// a bare name: "typical-home" becomes KS_SCENARIOS_DIR/typical-home.json. ".json" alone counts as
// a bare name.
std::string scenarioPath(const std::string& nameOrPath) {
    const bool isPath = nameOrPath.find('/') != std::string::npos ||
                        (nameOrPath.size() > 5 && nameOrPath.compare(nameOrPath.size() - 5, 5, ".json") == 0);
    if (isPath) return nameOrPath;
    return std::string(KS_SCENARIOS_DIR) + "/" + nameOrPath + ".json";
}

std::vector<std::string> builtInScenarioNames() {
    // The folder bare names are read from.
    const auto folder = std::filesystem::path(scenarioPath("typical-home")).parent_path();
    std::vector<std::string> names;
    std::error_code error;
    // A read error ends the listing quietly with the names found so far. Only .json files count;
    // they are listed by stem and sorted.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> unknownScenarioProblem(const std::string& nameOrPath) {
    // Paths and the empty string pass here and are left to the callers' own checks. A bare name
    // passes only when the built-in folder lists it, so an unreadable folder makes the message
    // show an empty list.
    if (nameOrPath.empty() || scenarioPath(nameOrPath) == nameOrPath) return std::nullopt;
    const auto names = builtInScenarioNames();
    if (std::find(names.begin(), names.end(), nameOrPath) != names.end()) return std::nullopt;
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return "no such scenario (the built-in scenarios: " + list + "; or a scenario file's path)";
}

Scenario loadScenario(const std::string& nameOrPath) {
    if (nameOrPath.empty()) throw std::runtime_error("scenario: empty name");
    if (const auto problem = unknownScenarioProblem(nameOrPath)) {
        throw std::runtime_error("scenario " + nameOrPath + ": " + *problem);
    }
    const auto path = scenarioPath(nameOrPath);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw std::runtime_error("scenario " + path + ": a folder, not a scenario file");
    }
    // Read in binary so the parser sees the file byte for byte, which keeps syntaxProblem's
    // offsets in line with the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("scenario " + path + ": cannot read it: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return parseScenario(text.str(), std::filesystem::path(path).stem().string(), path);
}

Scenario parseScenario(const std::string& text, const std::string& name, const std::string& path) {
    const auto where = path.empty() ? name : path;
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error("scenario " + where + ": " + syntaxProblem(text, e));
    }
    if (!document.is_object()) throw std::runtime_error("scenario " + where + ": not a JSON object");
    // The library refuses answers nested deeper than this; a home it cannot read is refused here, by name.
    constexpr int kDeepest = platform::JSONSerialization::kMaxDepth;
    if (nestsDeeperThan(document, kDeepest)) {
        throw std::runtime_error("scenario " + where + ": arrays and objects nested deeper than " +
                                 std::to_string(kDeepest) + " levels, more than the library reads");
    }
    Scenario scenario;
    scenario.name = name;
    scenario.path = path;

    // The only required section: both members must be non-empty strings.
    const auto& credentials = document.value("credentials", nlohmann::json());
    scenario.credentials.username = stringMember(credentials, "username");
    scenario.credentials.password = stringMember(credentials, "password");
    if (scenario.credentials.username.empty() || scenario.credentials.password.empty()) {
        throw std::runtime_error("scenario " + where + ": \"credentials\" needs \"username\" and \"password\"");
    }

    const auto& gateway = document.value("gateway", nlohmann::json());
    if (gateway.is_object()) {
        if (auto type = gateway.find("type"); type != gateway.end() && type->is_number_integer()) {
            scenario.gatewayType = type->get<int>();
        }
        scenario.gatewayModel = stringMember(gateway, "model");
        scenario.firmwareVersion = stringMember(gateway, "firmwareVersion");
    }
    scenario.phoneNetwork = stringMember(document.value("phone", nlohmann::json()), "network");
    if (!scenario.phoneNetwork.empty() && scenario.phoneNetwork != "wifi" && scenario.phoneNetwork != "cellular") {
        throw std::runtime_error("scenario " + where + ": \"phone\".\"network\" is \"wifi\" or \"cellular\"");
    }
    // A present "faults" must be an array. Its entries are parsed in order, and the first bad one
    // refuses the whole scenario.
    if (auto faults = document.find("faults"); faults != document.end()) {
        if (!faults->is_array()) throw std::runtime_error("scenario " + where + ": \"faults\" must be a list");
        for (const auto& entry : *faults) scenario.faults.push_back(parseFault(entry, where));
    }
    const auto& phone = document.value("phone", nlohmann::json());
    scenario.phoneWifiAddress = stringMember(phone, "wifiAddress");
    scenario.phoneName = stringMember(phone, "name");
    scenario.phoneIdiom = stringMember(phone, "idiom");
    if (!scenario.phoneIdiom.empty() && scenario.phoneIdiom != "phone" && scenario.phoneIdiom != "tablet") {
        throw std::runtime_error("scenario " + where + ": phone idiom must be \"phone\" or \"tablet\"");
    }

    // A null topology is allowed; any other non-object is refused. This copy is the tree
    // placePhone edits, and HomeState later writes it over the document's own topology.
    if (auto topology = document.find("topology"); topology != document.end()) {
        if (!topology->is_object() && !topology->is_null()) {
            throw std::runtime_error("scenario " + where + ": \"topology\" must be the root node object");
        }
        scenario.topology = *topology;
    }
    // Runs last because placement reads the phone's address, name and idiom and the topology, all
    // set above.
    if (phone.is_object()) placePhone(scenario, phone, where);
    scenario.document = std::move(document);
    return scenario;
}

}  // namespace gatewaysim
