#include "CallRouter.h"

namespace gatewaysim {

GatewayAnswer GatewayAnswer::ok(nlohmann::json status) {
    GatewayAnswer answer;
    answer.body = nlohmann::json::object();
    answer.body["status"] = std::move(status);
    return answer;
}

GatewayAnswer GatewayAnswer::error(int httpStatus, int code, const std::string& description, const std::string& info) {
    GatewayAnswer answer;
    answer.httpStatus = httpStatus;
    answer.body = {{"status", nullptr},
                   {"errors", nlohmann::json::array({{{"error", code}, {"description", description}, {"info", info}}})}};
    return answer;
}

GatewayAnswer GatewayAnswer::dropped() {
    GatewayAnswer answer;
    answer.drop = true;
    return answer;
}

void CallRouter::add(const std::string& nameOrPattern, Handler handler) {
    static const std::string kPlaceholder = "{key}";
    const auto at = nameOrPattern.find(kPlaceholder);
    if (at == std::string::npos) {
        exact_[nameOrPattern] = std::move(handler);
        return;
    }
    patterns_.push_back(
        {nameOrPattern.substr(0, at), nameOrPattern.substr(at + kPlaceholder.size()), std::move(handler)});
}

const CallRouter::Handler* CallRouter::find(const std::string& name, std::string& key) const {
    key.clear();
    if (auto found = exact_.find(name); found != exact_.end()) return &found->second;
    for (const auto& pattern : patterns_) {
        const auto fixed = pattern.prefix.size() + pattern.suffix.size();
        if (name.size() <= fixed) continue;  // the key must not be empty
        if (name.compare(0, pattern.prefix.size(), pattern.prefix) != 0) continue;
        if (name.compare(name.size() - pattern.suffix.size(), pattern.suffix.size(), pattern.suffix) != 0) continue;
        key = name.substr(pattern.prefix.size(), name.size() - fixed);
        return &pattern.handler;
    }
    return nullptr;
}

}  // namespace gatewaysim
