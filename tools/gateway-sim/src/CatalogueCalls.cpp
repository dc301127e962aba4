#include "CatalogueCalls.h"

#include "BoosterModel.h"

#include <algorithm>
#include <optional>
#include <string>

namespace gatewaysim {
namespace {

using json = nlohmann::json;

constexpr const char* kStorageService = "com.veltrona.orbisk/ws/nas/devices.com.veltrona.orbisk.nas.devices";
constexpr const char* kVPNService = "com.veltrona.orbisk/ws/vpn.com.veltrona.orbisk.vpn";

// Safe member access on parsed input (never throws).
const json* at(const json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string text(const json* value, const std::string& fallback = {}) {
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

json valueOr(const json& section, const std::string& key, json fallback) {
    const json* value = at(section, key);
    return value ? *value : std::move(fallback);
}

GatewayAnswer answerWithData(json data) {
    GatewayAnswer answer;
    answer.body = {{"status", true}, {"data", std::move(data)}};
    return answer;
}

GatewayAnswer refused(const std::string& info) {
    GatewayAnswer answer;
    answer.body = {{"status", false},
                   {"errors", json::array({{{"error", errorcode::kNotFound}, {"description", "Object not found"},
                                            {"info", info}}})}};
    return answer;
}

// The operator platform wraps its answer as a JSON text in "status".
GatewayAnswer platformAnswer(const json& inner) { return GatewayAnswer::ok(inner.dump()); }

// Depth-first search of the topology tree for a node by "Key".
json* findNode(json& node, const std::string& key) {
    if (!node.is_object()) return nullptr;
    if (text(at(node, "Key")) == key) return &node;
    if (auto children = node.find("Children"); children != node.end() && children->is_array()) {
        for (auto& child : *children)
            if (auto* found = findNode(child, key)) return found;
    }
    return nullptr;
}

bool removeNode(json& node, const std::string& key) {
    if (!node.is_object()) return false;
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return false;
    for (auto it = children->begin(); it != children->end(); ++it) {
        if (text(at(*it, "Key")) == key) {
            children->erase(it);
            return true;
        }
        if (removeNode(*it, key)) return true;
    }
    return false;
}

void collect(const json& node, const std::function<bool(const json&)>& wanted, json& out) {
    if (!node.is_object()) return;
    if (wanted(node)) {
        json copy = node;
        copy.erase("Children");
        out.push_back(std::move(copy));
    }
    if (const json* children = at(node, "Children"); children && children->is_array()) {
        for (const auto& child : *children) collect(child, wanted, out);
    }
}

bool hasTag(const json& node, const std::string& tag) {
    const std::string tags = " " + text(at(node, "Tags")) + " ";
    return tags.find(" " + tag + " ") != std::string::npos;
}

json handsetsSection(const HomeState& home) {
    json section = home.section("handsets");
    if (section.is_array()) return {{"dectEnabled", true}, {"handsets", section}};
    return section.is_object() ? section : json::object();
}

// "true"/"false" texts of a set call become the gateway's booleans; other values are kept.
json storedValue(const json& value) {
    if (value.is_string()) {
        if (value == "true") return true;
        if (value == "false") return false;
    }
    return value;
}

void merge(json& target, const json& changes) {
    if (!changes.is_object()) return;
    if (!target.is_object()) target = json::object();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().is_object()) merge(target[it.key()], it.value());
        else target[it.key()] = storedValue(it.value());
    }
}

json defaultWifi() {
    auto vap = [](const char* ssid) {
        return json{{"SSID", ssid},
                    {"SSIDAdvertisementEnabled", true},
                    {"VAPStatus", "Up"},
                    {"Security", {{"ModeEnabled", "WPA2-Personal"}, {"KeyPassPhrase", "sim-passphrase-1"}, {"WEPKey", ""}}}};
    };
    return {{"wlanvap", {{"wl0", vap("SimHome")}, {"wl1", vap("SimHome")}}},
            {"wlanradio", {{"wifi0_bcm", {{"PersistentEnable", true}}}, {"wifi1_bcm", {{"PersistentEnable", true}}}}},
            {"WPSEnable", true},
            {"ConfigurationMode", false}};
}

// The Wi-Fi section as the calls see it: the scenario's, on top of the defaults when it has no access points.
json wifiOf(const json& wifi) {
    if (!wifi.is_object() || !at(wifi, "wlanvap")) {
        json defaults = defaultWifi();
        if (wifi.is_object()) merge(defaults, wifi);
        return defaults;
    }
    return wifi;
}

json wifiSection(const HomeState& home) { return wifiOf(home.section("wifi")); }

// Takes one call from the Wi-Fi section's "behaviour" counter `name` ("failReads", "failChanges",
// "ignoreChanges") when it has calls left; answers whether it did.
bool takeWifiBehaviour(HomeState& home, const char* name) {
    bool taken = false;
    home.update([&](json& document) {
        auto wifi = document.find("wifi");
        if (wifi == document.end() || !wifi->is_object()) return;
        auto behaviour = wifi->find("behaviour");
        if (behaviour == wifi->end() || !behaviour->is_object()) return;
        auto counter = behaviour->find(name);
        if (counter == behaviour->end() || !counter->is_number_integer() || counter->get<long long>() <= 0) return;
        *counter = counter->get<long long>() - 1;
        taken = true;
    });
    return taken;
}

// What a Wi-Fi read or change answers instead of the normal answer when the scenario says so; nullopt: normal.
std::optional<GatewayAnswer> wifiReadFault(HomeState& home, const std::string& call) {
    if (takeWifiBehaviour(home, "failReads")) {
        return GatewayAnswer::error(200, errorcode::kInvalidRequest, "Wi-Fi configuration unavailable", call);
    }
    return std::nullopt;
}

std::optional<GatewayAnswer> wifiChangeFault(HomeState& home, const std::string& call) {
    if (takeWifiBehaviour(home, "failChanges")) return refused(call);
    if (takeWifiBehaviour(home, "ignoreChanges")) return GatewayAnswer::ok(true);
    return std::nullopt;
}

}  // namespace

void CatalogueCalls::install(CallRouter& services, CallRouter& objects, HomeState& home) {
    // --- devices: rename, retype, unpair, details ---
    // A UUID route first: it must win over the plain device key pattern.
    services.add("Devices.Device.uuid:{key}:get", [&home](const GatewayCall& call) {
        json device = home.section("device");
        const json details = valueOr(device, "uuidDetails", json::object());
        if (const json* found = at(details, call.key)) return GatewayAnswer::ok(*found);
        json tree = home.topology();
        if (!findNode(tree, "uuid:" + call.key)) return refused("uuid:" + call.key);
        return GatewayAnswer::ok({{"Manufacturer", "Veltrona"}, {"ModelName", "Meshel M2"}});
    });
    services.add("Devices.Device.{key}:set", [&home](const GatewayCall& call) {
        const json* inner = at(call.parameters, "parameters");
        const json* name = inner ? at(*inner, "Name") : nullptr;
        const json* type = inner ? at(*inner, "DeviceType") : nullptr;
        if ((!name || !name->is_string()) && (!type || !type->is_string())) {
            return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter",
                                        "expected parameters.parameters.Name or .DeviceType");
        }
        bool found = false;
        bool handset = false;
        home.update([&](json& document) {
            if (json* node = findNode(document["topology"], call.key)) {
                found = true;
                if (name && name->is_string()) (*node)["Name"] = *name;
                if (type && type->is_string()) (*node)["DeviceType"] = *type;
                return;
            }
            // A handset is renamed by its line; the gateway answers null then.
            json& section = document["handsets"];
            json* list = section.is_array() ? &section : (section.is_object() ? &section["handsets"] : nullptr);
            if (!list || !list->is_array() || !name || !name->is_string()) return;
            for (auto& h : *list) {
                if (text(at(h, "line")) == call.key) {
                    h["name"] = *name;
                    found = handset = true;
                    return;
                }
            }
        });
        if (!found) return refused("Devices.Device." + call.key);
        return GatewayAnswer::ok(handset ? json(nullptr) : json(true));
    });
    services.add("Devices.Device.{key}.SSW:unpair", [&home](const GatewayCall& call) {
        bool removed = false;
        home.update([&](json& document) {
            json* node = findNode(document["topology"], call.key);
            if (node && hasTag(*node, "ssw")) removed = removeNode(document["topology"], call.key);
        });
        return removed ? GatewayAnswer::ok(true) : refused("Devices.Device." + call.key + ".SSW");
    });
    services.add("Devices:get", [&home](const GatewayCall& call) {
        const std::string expression = text(at(call.parameters, "expression"));
        json list = json::array();
        const json tree = home.topology();
        if (expression == "netwwan") {
            if (BoosterModel::presenceFails(home)) {
                return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Booster presence unavailable", expression);
            }
            collect(tree, [](const json& n) { return hasTag(n, "netwwan") && !hasTag(n, "ssw"); }, list);
        } else if (expression == "hgw or ((lan or usb or handset) and not (sip or self or zph_hidden or sysbus))") {
            collect(tree, [](const json& n) { return hasTag(n, "hgw") || hasTag(n, "edev"); }, list);
        } else {
            return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter", expression);
        }
        return GatewayAnswer::ok(std::move(list));
    });
    services.add("Devices.Device.HGW:getEventLog", [&home](const GatewayCall& call) {
        if (text(at(call.parameters, "type")) != "network") {
            return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter", "type");
        }
        return GatewayAnswer::ok(valueOr(home.section("device"), "eventLog", json::array()));
    });

    // --- gateway status ---
    objects.add("APController/PowerManagement:getMode", [&home](const GatewayCall&) {
        return answerWithData({{"mode", valueOr(home.section("device"), "applicationSwitch", "OFF")}});
    });
    objects.add("NMC:getWANStatus", [&home](const GatewayCall&) {
        return answerWithData(valueOr(home.section("device"), "wan",
                                      {{"IPAddress", "203.0.113.10"}, {"LinkType", "ethernet"}}));
    });
    objects.add("DeviceInfo:get", [&home](const GatewayCall&) {
        const auto& scenario = home.scenario();
        return GatewayAnswer::ok(valueOr(home.section("device"), "deviceInfo",
                                         {{"ModelName", scenario.gatewayModel},
                                          {"SoftwareVersion", scenario.firmwareVersion}}));
    });
    objects.add("WOL:sendWakeOnLan", [&home](const GatewayCall& call) {
        json tree = home.topology();
        return findNode(tree, text(at(call.parameters, "hostID"))) ? GatewayAnswer::ok(true)
                                                                    : refused(text(at(call.parameters, "hostID")));
    });
    objects.add("NeMo/Intf/data:getMIBs", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(home.section("device"), "wanSpeed",
                                         {{"eth", {{"eth0", {{"CurrentBitRate", 1000}}}}}}));
    });
    objects.add("GenLog:readLogs", [&home](const GatewayCall&) {
        json ids = json::array();
        for (const auto& record : valueOr(home.section("device"), "cpuLog", json::array())) {
            if (const json* meta = at(record, "_meta"); meta && at(*meta, "_uniqueid")) ids.push_back((*meta)["_uniqueid"]);
        }
        return GatewayAnswer::ok({{"_stream", "cpu"}, {"_uniqueid_list", ids}});
    });
    objects.add("GenLog:nextLogs", [&home](const GatewayCall& call) {
        // At most two records per call, so a caller has to ask again for the rest.
        const json* iterator = at(call.parameters, "iterator");
        const json* wanted = iterator ? at(*iterator, "_uniqueid_list") : nullptr;
        json records = json::array();
        if (wanted && wanted->is_array()) {
            for (const auto& record : valueOr(home.section("device"), "cpuLog", json::array())) {
                const json* meta = at(record, "_meta");
                const json* id = meta ? at(*meta, "_uniqueid") : nullptr;
                if (id && std::find(wanted->begin(), wanted->end(), *id) != wanted->end() && records.size() < 2) {
                    records.push_back(record);
                }
            }
        }
        return GatewayAnswer::ok(std::move(records));
    });

    // --- telephony ---
    objects.add("DECT:getBaseState", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(handsetsSection(home), "dectEnabled", false));
    });
    objects.add("VoiceService/VoiceApplication:listHandsets", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(handsetsSection(home), "handsets", json::array()));
    });
    objects.add("VoiceService/VoiceApplication:listTrunks", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(handsetsSection(home), "trunks", json::array()));
    });
    objects.add("VoiceService/VoiceApplication:listGroups", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(handsetsSection(home), "groups", json::array()));
    });

    // --- Wi-Fi ---
    objects.add("NeMo/Intf/lan:getMIBs", [&home](const GatewayCall& call) {
        if (text(at(call.parameters, "mibs")) != "wlanradio || wlanvap || penable") {
            return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter", "mibs");
        }
        if (auto fault = wifiReadFault(home, call.name)) return *fault;
        const json wifi = wifiSection(home);
        return GatewayAnswer::ok({{"wlanvap", valueOr(wifi, "wlanvap", json::object())},
                                  {"wlanradio", valueOr(wifi, "wlanradio", json::object())}});
    });
    objects.add("NeMo/Intf/lan:setWLANConfig", [&home](const GatewayCall& call) {
        const json* mibs = at(call.parameters, "mibs");
        if (!mibs || !mibs->is_object()) {
            return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter", "mibs");
        }
        if (auto fault = wifiChangeFault(home, call.name)) return *fault;
        home.update([&](json& document) {
            json wifi = wifiOf(document.value("wifi", json()));
            merge(wifi, *mibs);
            // A radio switched off takes its access point down with it.
            const std::pair<const char*, const char*> bands[] = {{"wifi0_bcm", "wl0"}, {"wifi1_bcm", "wl1"}};
            for (const auto& [radio, vap] : bands) {
                const json* r = at(wifi["wlanradio"], radio);
                const json* enable = r ? at(*r, "PersistentEnable") : nullptr;
                if (enable && enable->is_boolean()) wifi["wlanvap"][vap]["VAPStatus"] = enable->get<bool>() ? "Up" : "Down";
            }
            document["wifi"] = std::move(wifi);
        });
        return GatewayAnswer::ok(true);
    });
    objects.add("NMC/Wifi:get", [&home](const GatewayCall& call) {
        if (auto fault = wifiReadFault(home, call.name)) return *fault;
        const json wifi = wifiSection(home);
        return answerWithData({{"WPSEnable", valueOr(wifi, "WPSEnable", true)},
                               {"ConfigurationMode", valueOr(wifi, "ConfigurationMode", false)}});
    });
    auto setWifiFlag = [&home](const char* parameter, const char* stored) {
        return [&home, parameter, stored](const GatewayCall& call) {
            const std::string value = text(at(call.parameters, parameter));
            if (value != "true" && value != "false") {
                return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter", parameter);
            }
            if (auto fault = wifiChangeFault(home, call.name)) return *fault;
            home.update([&](json& document) {
                json wifi = wifiOf(document.value("wifi", json()));
                wifi[stored] = value == "true";
                document["wifi"] = std::move(wifi);
            });
            return GatewayAnswer::ok(true);
        };
    };
    objects.add("NMC/Wifi:set", setWifiFlag("ConfigurationMode", "ConfigurationMode"));
    objects.add("NMC/Wifi:setWPSEnable", setWifiFlag("enable", "WPSEnable"));

    // --- extender and gateway LED, pairing ---
    objects.add("Devices/Device/{key}/SSW/LED/Status:set", [&home](const GatewayCall& call) {
        const json* level = at(call.parameters, "Brightness");
        if (!level || !level->is_number_integer()) {
            return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter", "Brightness");
        }
        bool found = false;
        home.update([&](json& document) {
            json* node = findNode(document["topology"], call.key);
            if (!node || !hasTag(*node, "ssw")) return;
            found = true;
            json& led = (*node)["SSW"]["LED"];
            if (!led.is_array() || led.empty()) led = json::array({json::object()});
            led[0]["Brightness"] = *level;
        });
        return found ? GatewayAnswer::ok(true) : refused("Devices/Device/" + call.key + "/SSW/LED/Status");
    });
    objects.add("NMC/Led:get", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(home.section("device"), "led", {{"AutoSwitchOff", false}}));
    });
    objects.add("NMC/Led:set", [&home](const GatewayCall& call) {
        const std::string value = text(at(call.parameters, "AutoSwitchOff"));
        if (value != "true" && value != "false") {
            return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter", "AutoSwitchOff");
        }
        home.update([&](json& document) {
            if (!document["device"].is_object()) document["device"] = json::object();
            document["device"]["led"]["AutoSwitchOff"] = value == "true";
        });
        return GatewayAnswer::ok(true);
    });
    objects.add("SAHPairing:get", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(home.section("device"), "pairing", {{"Status", "Idle"}}));
    });

    // --- booster ---
    objects.add("NMC/WWAN:getWWanMode", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(home.section("booster"), "wwanMode", "Disable"));
    });
    objects.add("MultipathTCP:get", [&home](const GatewayCall&) {
        return GatewayAnswer::ok(valueOr(home.section("booster"), "mptcp", {{"Enable", false}, {"Status", "Inactive"}}));
    });
    objects.add("NetWWAN/Device/wwan:getResults", [&home](const GatewayCall&) {
        const json wwan = valueOr(home.section("booster"), "wwan", json());
        if (wwan.is_object()) return GatewayAnswer::ok(wwan);
        return GatewayAnswer::error(200, errorcode::kNotFound, "Object not found", "NetWWAN/Device/wwan");
    });

    // --- operator platform: storage and VPN ---
    services.add(std::string(kStorageService) + ":list", [&home](const GatewayCall&) {
        json devices = home.section("storageDevices");
        if (!devices.is_array()) devices = json::array();
        return platformAnswer({{"status", 200}, {"data", devices}});
    });
    services.add(std::string(kStorageService) + ":unmount", [&home](const GatewayCall& call) {
        const json* id = at(call.parameters, "id");
        if (!id || !id->is_string()) return platformAnswer({{"status", 400}});
        bool removed = false;
        home.update([&](json& document) {
            json& list = document["storageDevices"];
            if (!list.is_array()) return;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (text(at(*it, "id")) == id->get<std::string>()) {
                    list.erase(it);
                    removed = true;
                    return;
                }
            }
        });
        return platformAnswer({{"status", removed ? 200 : 404}});
    });
    services.add(std::string(kVPNService) + ":getConfig", [&home](const GatewayCall&) {
        return platformAnswer(valueOr(home.section("vpn"), "config",
                                      {{"enabled", false}, {"username", ""}, {"password", ""}, {"presharedkey", ""}}));
    });
    services.add(std::string(kVPNService) + ":getDevices", [&home](const GatewayCall&) {
        return platformAnswer(valueOr(home.section("vpn"), "devices", json::array()));
    });
}

}  // namespace gatewaysim
