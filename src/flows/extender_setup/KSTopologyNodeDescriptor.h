#pragma once
// What one row of the paired-extender list shows of an extender: its name (a copy taken at creation, replaced
// by a rename seen in the details), what it is connected to, and its icon. The texts and the icon are derived
// from the node on each read.
//
//   auto row = std::make_shared<KSTopologyNodeDescriptor>(node);
//   row->connectedToParentDescription();   // "Connected to Harbex", or the offline text
//   row->icon();                           // "exclamationOrange" offline, else by link type and signal
//
// Icons: inactive "exclamationOrange"; active without link type "meshel", on Ethernet "ethernetBackhaul", on
// Wi-Fi by signal quality 1 "wlanStrengthLevel3", 2 "wlanStrengthLevel2", 3 "wlanStrengthLevel1", 0 or 4
// "wlanStrengthLevel0"; anything else none.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/KSTopologyNode.h"
#include "platform/ui/Image.h"

namespace kestrune {

class KSTopologyNodeDescriptor {
public:
    explicit KSTopologyNodeDescriptor(std::shared_ptr<KSTopologyNode> node);

    void updateName(std::optional<std::string> name) { this->name = std::move(name); }
    std::string connectedToParentDescription() const;
    std::shared_ptr<platform::Image> icon() const;

    /// The image name of the node's icon, or nullopt for none.
    static std::optional<std::string> nodeImageNameForNode(const KSTopologyNode& node);
    static std::shared_ptr<platform::Image> nodeImageForNode(const std::shared_ptr<KSTopologyNode>& node);
    /// The image name of a general Wi-Fi signal quality (1 best to 4 worst, 0 none), or nullopt.
    static std::optional<std::string> signalStrengthImageNameForQuality(std::uint64_t quality);

    const std::shared_ptr<KSTopologyNode> node;
    std::optional<std::string> name;
};

}  // namespace kestrune
