#include "HomeState.h"

namespace gatewaysim {

HomeState::HomeState(Scenario scenario) : scenario_(std::move(scenario)), document_(scenario_.document) {
    if (!document_.is_object()) document_ = nlohmann::json::object();
    // The scenario's parsed tree is the authority (a scenario built in code may carry no document).
    document_["topology"] = scenario_.topology;
}

nlohmann::json HomeState::topology() const {
    std::lock_guard lock(mutex_);
    return document_["topology"];
}

nlohmann::json HomeState::section(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = document_.find(name);
    return found == document_.end() ? nlohmann::json() : *found;
}

void HomeState::update(const std::function<void(nlohmann::json& document)>& change) {
    std::lock_guard lock(mutex_);
    change(document_);
}

}  // namespace gatewaysim
