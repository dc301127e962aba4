#pragma once
// Fills a KSTopologyNodeTableViewCell from one row of the Wi-Fi test's chain: texts, link lines, signal bars
// (wireless rows only), the weak mark, the icon, separators by the row's place in the chain (a line above the
// gateway, none between rows, one under the user's device; both around the placeholder) and the selection
// style (only a poor row can be selected).
//
//   KSWLANTestTopologyNodeCellConfigurator::configureCell(cell, chain.nodeViewModelForIndex(row));
#include <cstdint>
#include <memory>

#include "flows/wifi_test/KSTopologyNodeViewModel.h"
#include "platform/ui/TableView.h"

namespace kestrune {

class KSWLANTestTopologyNodeCellConfigurator {
public:
    /// Does nothing for a cell of another class or without a row.
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                              const std::shared_ptr<KSTopologyNodeViewModel>& viewModel);
    /// 1 top for the gateway, 0 none for a node between, 2 bottom for the user's device, 3 both for the
    /// placeholder, 0 for anything else.
    static std::uint64_t mapSeparatorsVisibilityToNodePosition(std::uint64_t position);
};

}  // namespace kestrune
