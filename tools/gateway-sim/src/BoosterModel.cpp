#include "BoosterModel.h"

#include <string>

namespace gatewaysim {
namespace {

using json = nlohmann::json;

bool hasTag(const json& node, const std::string& tag) {
    if (!node.is_object()) return false;
    auto tags = node.find("Tags");
    if (tags == node.end() || !tags->is_string()) return false;
    const std::string padded = " " + tags->get<std::string>() + " ";
    return padded.find(" " + tag + " ") != std::string::npos;
}

bool isBooster(const json& node) { return hasTag(node, "netwwan") && !hasTag(node, "ssw"); }

// Visits every node below `node` (not `node` itself) with its parent's children list.
template <typename Visit>
void forEachChild(json& node, const Visit& visit) {
    if (!node.is_object()) return;
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return;
    for (auto& child : *children) {
        visit(child);
        forEachChild(child, visit);
    }
}

json* findByKey(json& node, const std::string& key) {
    if (!node.is_object()) return nullptr;
    if (auto k = node.find("Key"); k != node.end() && k->is_string() && k->get<std::string>() == key) return &node;
    json* found = nullptr;
    forEachChild(node, [&](json& child) {
        if (found) return;
        if (auto k = child.find("Key"); k != child.end() && k->is_string() && k->get<std::string>() == key)
            found = &child;
    });
    return found;
}

// Takes every booster node out of the tree; answers the first one and the key of its parent.
json takeBoosters(json& node, std::string& parentKey) {
    json first;
    if (!node.is_object()) return first;
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return first;
    for (auto it = children->begin(); it != children->end();) {
        if (isBooster(*it)) {
            if (first.is_null()) {
                first = *it;
                auto key = node.find("Key");
                parentKey = key != node.end() && key->is_string() ? key->get<std::string>() : std::string();
            }
            it = children->erase(it);
            continue;
        }
        json below = takeBoosters(*it, parentKey);
        if (first.is_null() && !below.is_null()) first = std::move(below);
        ++it;
    }
    return first;
}

bool treeHasBooster(json& root) {
    bool found = isBooster(root);
    forEachChild(root, [&](json& child) { found = found || isBooster(child); });
    return found;
}

void setWWANValue(json& booster, const char* member, json value) {
    json& wwan = booster["wwan"];
    if (!wwan.is_object()) wwan = json::object();
    wwan[member] = {{"Value", std::move(value)}};
}

}  // namespace

BoosterModel::~BoosterModel() { shutdown(); }

bool BoosterModel::presenceFails(const HomeState& home) {
    const json section = home.section("booster");
    auto fails = section.is_object() ? section.find("presenceFails") : section.end();
    return section.is_object() && fails != section.end() && fails->is_boolean() && fails->get<bool>();
}

void BoosterModel::startTimeline() {
    const json section = home_.section("booster");
    if (!section.is_object() || !section.contains("timeline") || !section["timeline"].is_array()) return;
    for (const auto& step : section["timeline"]) {
        if (!step.is_object() || !step.contains("set")) continue;
        const double after = step.contains("after") && step["after"].is_number() ? step["after"].get<double>() : 0.0;
        scheduleChange(after, step["set"]);
    }
}

void BoosterModel::scheduleChange(double afterSeconds, json change) {
    std::weak_ptr<BoosterModel> weak = shared_from_this();
    const auto id = platform::Clock::scheduleAfter(afterSeconds, [weak, change] {
        if (auto self = weak.lock()) self->applyChange(change);
    });
    std::lock_guard lock(mutex_);
    scheduled_.push_back(id);
}

void BoosterModel::shutdown() {
    std::vector<platform::Clock::ScheduleId> scheduled;
    {
        std::lock_guard lock(mutex_);
        scheduled.swap(scheduled_);
    }
    for (auto id : scheduled) platform::Clock::cancel(id);
}

void BoosterModel::applyChange(const json& change) {
    if (!change.is_object()) return;
    home_.update([&change](json& document) {
        json& booster = document["booster"];
        if (!booster.is_object()) booster = json::object();
        if (auto v = change.find("wwanMode"); v != change.end()) booster["wwanMode"] = *v;
        if (auto v = change.find("presenceFails"); v != change.end()) booster["presenceFails"] = *v;
        for (const char* member : {"mptcp", "wwan"}) {
            auto v = change.find(member);
            if (v == change.end()) continue;
            if (!booster[member].is_object() || !v->is_object()) booster[member] = json::object();
            booster[member].merge_patch(*v);
        }
        if (auto v = change.find("bars"); v != change.end()) setWWANValue(booster, "NumberOfMobileBars", *v);
        if (auto v = change.find("cellular"); v != change.end()) setWWANValue(booster, "cellularStatus", *v);

        json& topology = document["topology"];
        if (auto v = change.find("present"); v != change.end() && v->is_boolean()) {
            if (!v->get<bool>()) {
                std::string parentKey;
                json taken = takeBoosters(topology, parentKey);
                if (!taken.is_null()) {
                    booster["node"] = std::move(taken);
                    if (!parentKey.empty()) booster["parent"] = parentKey;
                }
            } else if (topology.is_object() && !treeHasBooster(topology) && booster.contains("node") &&
                       booster["node"].is_object()) {
                const std::string parentKey =
                    booster.contains("parent") && booster["parent"].is_string() ? booster["parent"].get<std::string>()
                                                                                : std::string();
                json* parent = parentKey.empty() ? &topology : findByKey(topology, parentKey);
                if (!parent) parent = &topology;
                json& children = (*parent)["Children"];
                if (!children.is_array()) children = json::array();
                children.push_back(booster["node"]);
            }
        }
        if (auto v = change.find("active"); v != change.end() && v->is_boolean()) {
            const bool active = v->get<bool>();
            if (isBooster(topology)) topology["Active"] = active;
            forEachChild(topology, [active](json& node) {
                if (isBooster(node)) node["Active"] = active;
            });
            if (booster.contains("node") && booster["node"].is_object()) booster["node"]["Active"] = active;
        }
    });
}

}  // namespace gatewaysim
