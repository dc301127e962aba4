#pragma once
// The current name and node key of the extender just paired, kept in the session for the renaming offer.
//
//   auto info = KSMeshelRenamingInfo::withTopologyNode(node);   // null when the node has no name or key
//   info->setCurrentName("Living room");
#include <memory>
#include <string>

namespace kestrune {

class KSTopologyNode;

class KSMeshelRenamingInfo {
public:
    KSMeshelRenamingInfo(std::string currentName, std::string nodeKey)
        : currentName_(std::move(currentName)), nodeKey_(std::move(nodeKey)) {}

    /// The node's name and key; null when the node is null or has no name or no key.
    static std::shared_ptr<KSMeshelRenamingInfo> withTopologyNode(const std::shared_ptr<KSTopologyNode>& node);

    const std::string& currentName() const { return currentName_; }
    void setCurrentName(const std::string& name) { currentName_ = name; }
    const std::string& nodeKey() const { return nodeKey_; }

private:
    std::string currentName_;
    std::string nodeKey_;
};

}  // namespace kestrune
