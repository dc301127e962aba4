#pragma once
// The chain of rows from the gateway down to the user's own device, as the Wi-Fi test shows it.
//
//   KSTopologyViewModel chain("Harbex Zenith");
//   auto path = node->parentNodes();  path.push_back(node);
//   chain.updateModelWithNodes(path);             // one row per node, gateway first
//   chain.updateModelWithNodes({});               // exactly one placeholder row: the device was not found
//   chain.resetModel();                           // no rows at all (while a test runs)
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flows/wifi_test/KSTopologyNodeViewModel.h"
#include "model/KSTopologyNode.h"

namespace kestrune {

class KSTopologyViewModel {
public:
    explicit KSTopologyViewModel(std::optional<std::string> gatewayName) : harbexType_(std::move(gatewayName)) {}

    /// Removes every row.
    void resetModel() { nodeModels_.clear(); }
    /// Replaces every row: one per node in order (each with the next node as its child), or the placeholder
    /// row alone for an empty list.
    void updateModelWithNodes(const KSTopologyNodeList& nodes);
    /// The row at `index`; null past the end.
    std::shared_ptr<KSTopologyNodeViewModel> nodeViewModelForIndex(std::int64_t index) const;
    std::int64_t nodeViewModelsCount() const { return static_cast<std::int64_t>(nodeModels_.size()); }

    const std::vector<std::shared_ptr<KSTopologyNodeViewModel>>& nodeModels() const { return nodeModels_; }
    const std::optional<std::string>& harbexType() const { return harbexType_; }
    /// The chain's section title.
    std::string title() const;

private:
    std::vector<std::shared_ptr<KSTopologyNodeViewModel>> nodeModels_;
    const std::optional<std::string> harbexType_;
};

}  // namespace kestrune
