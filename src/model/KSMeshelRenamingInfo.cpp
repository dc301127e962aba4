#include "model/KSMeshelRenamingInfo.h"

#include "model/KSTopologyNode.h"

namespace kestrune {

std::shared_ptr<KSMeshelRenamingInfo> KSMeshelRenamingInfo::withTopologyNode(
    const std::shared_ptr<KSTopologyNode>& node) {
    if (!node) return nullptr;
    auto name = node->name();
    auto key = node->key();
    if (!name || !key) return nullptr;
    return std::make_shared<KSMeshelRenamingInfo>(std::move(*name), std::move(*key));
}

}  // namespace kestrune
