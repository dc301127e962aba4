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
