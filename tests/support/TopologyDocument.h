#pragma once
// The simulated home's topology as tests change it (through GatewaySimulator::updateHome): a node found by its key.
#include <string>

#include <nlohmann/json.hpp>

namespace kestrune::testing {

/// The node with "Key" `key` in the tree under `node` (itself included), depth first; nullptr when there is none.
inline nlohmann::json* findTopologyNode(nlohmann::json& node, const std::string& key) {
    if (!node.is_object()) return nullptr;
    if (node.value("Key", std::string()) == key) return &node;
    if (auto children = node.find("Children"); children != node.end() && children->is_array())
        for (auto& child : *children)
            if (auto* found = findTopologyNode(child, key)) return found;
    return nullptr;
}

}  // namespace kestrune::testing
