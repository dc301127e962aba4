#include "flows/wifi_test/KSTopologyViewModel.h"

#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSTopologyViewModel::updateModelWithNodes(const KSTopologyNodeList& nodes) {
    nodeModels_.clear();
    if (nodes.empty()) {
        nodeModels_.push_back(KSTopologyNodeViewModel::makeInstanceForNotConnectedDevice());
        return;
    }
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const auto child = index + 1 < nodes.size() ? nodes[index + 1] : nullptr;
        nodeModels_.push_back(KSTopologyNodeViewModel::makeInstanceWithTopologyNode(nodes[index], child, harbexType_));
    }
}

std::shared_ptr<KSTopologyNodeViewModel> KSTopologyViewModel::nodeViewModelForIndex(std::int64_t index) const {
    if (index < 0 || index >= nodeViewModelsCount()) return nullptr;
    return nodeModels_[static_cast<std::size_t>(index)];
}

std::string KSTopologyViewModel::title() const {
    return KSCommonViewControllersFactory::localizedString("wlanTestConnectionOverviewHeaderTitle");
}

}  // namespace kestrune
