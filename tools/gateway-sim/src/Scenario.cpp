#include "gatewaysim/Scenario.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gatewaysim {
namespace {

std::string stringMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return {};
    auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A fault without a count stays for the life of the run (counts are summed as int by pendingFaultCalls).
constexpr int kEveryCall = 1000000;

Fault parseFault(const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) throw std::runtime_error("scenario " + where + ": a fault must be an object");
    const std::string kindName = stringMember(entry, "kind");
    Fault fault;
    bool known = false;
    for (auto kind : {Fault::Kind::HttpStatus, Fault::Kind::Delay, Fault::Kind::NotJson, Fault::Kind::NoStatus,
                      Fault::Kind::DropConnection, Fault::Kind::Hang}) {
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
    return fault;
}

}  // namespace

std::string scenarioPath(const std::string& nameOrPath) {
    const bool isPath = nameOrPath.find('/') != std::string::npos ||
                        (nameOrPath.size() > 5 && nameOrPath.compare(nameOrPath.size() - 5, 5, ".json") == 0);
    if (isPath) return nameOrPath;
    return std::string(KS_SCENARIOS_DIR) + "/" + nameOrPath + ".json";
}

Scenario loadScenario(const std::string& nameOrPath) {
    if (nameOrPath.empty()) throw std::runtime_error("scenario: empty name");
    const auto path = scenarioPath(nameOrPath);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("scenario: cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return parseScenario(text.str(), std::filesystem::path(path).stem().string(), path);
}

Scenario parseScenario(const std::string& text, const std::string& name, const std::string& path) {
    const auto where = path.empty() ? name : path;
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        throw std::runtime_error("scenario " + where + ": not a JSON object");
    }
    Scenario scenario;
    scenario.name = name;
    scenario.path = path;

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
    scenario.phoneWifiAddress = stringMember(document.value("phone", nlohmann::json()), "wifiAddress");
    scenario.phoneNetwork = stringMember(document.value("phone", nlohmann::json()), "network");
    if (!scenario.phoneNetwork.empty() && scenario.phoneNetwork != "wifi" && scenario.phoneNetwork != "cellular") {
        throw std::runtime_error("scenario " + where + ": \"phone\".\"network\" is \"wifi\" or \"cellular\"");
    }
    if (auto faults = document.find("faults"); faults != document.end()) {
        if (!faults->is_array()) throw std::runtime_error("scenario " + where + ": \"faults\" must be a list");
        for (const auto& entry : *faults) scenario.faults.push_back(parseFault(entry, where));
    }

    if (auto topology = document.find("topology"); topology != document.end()) {
        if (!topology->is_object() && !topology->is_null()) {
            throw std::runtime_error("scenario " + where + ": \"topology\" must be the root node object");
        }
        scenario.topology = *topology;
    }
    scenario.document = std::move(document);
    return scenario;
}

}  // namespace gatewaysim
