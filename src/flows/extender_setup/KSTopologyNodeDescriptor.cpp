#include "flows/extender_setup/KSTopologyNodeDescriptor.h"

#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"

namespace kestrune {

KSTopologyNodeDescriptor::KSTopologyNodeDescriptor(std::shared_ptr<KSTopologyNode> node)
    : node(std::move(node)), name(this->node ? this->node->name() : std::nullopt) {}

std::string KSTopologyNodeDescriptor::connectedToParentDescription() const {
    if (!node || !node->isActive()) return KSCommonViewControllersFactory::localizedString("mzTopologyNodeOffline");
    return KSCommonViewControllersFactory::localizedString("mzTopologyNodeConnectedToTemplate") + " " +
           node->parentName().value_or("");
}

std::shared_ptr<platform::Image> KSTopologyNodeDescriptor::icon() const { return nodeImageForNode(node); }

std::optional<std::string> KSTopologyNodeDescriptor::nodeImageNameForNode(const KSTopologyNode& node) {
    if (!node.isActive()) return "exclamationOrange";
    switch (node.linkType()) {
        case KSTopologyNodeLinkTypeUnknown: return "meshel";
        case KSTopologyNodeLinkTypeEthernet: return "ethernetBackhaul";
        case KSTopologyNodeLinkTypeWLAN:
            return signalStrengthImageNameForQuality(static_cast<std::uint64_t>(node.wlanSignalQuality()));
        default: return std::nullopt;
    }
}

std::shared_ptr<platform::Image> KSTopologyNodeDescriptor::nodeImageForNode(const std::shared_ptr<KSTopologyNode>& node) {
    return node ? KSImage::imageNamed(nodeImageNameForNode(*node)) : nullptr;
}

std::optional<std::string> KSTopologyNodeDescriptor::signalStrengthImageNameForQuality(std::uint64_t quality) {
    switch (quality) {
        case 1: return "wlanStrengthLevel3";
        case 2: return "wlanStrengthLevel2";
        case 3: return "wlanStrengthLevel1";
        case 0:
        case 4: return "wlanStrengthLevel0";
        default: return std::nullopt;
    }
}

}  // namespace kestrune
