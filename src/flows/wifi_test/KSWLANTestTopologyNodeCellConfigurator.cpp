#include "flows/wifi_test/KSWLANTestTopologyNodeCellConfigurator.h"

#include "flows/wifi_test/KSTopologyNodeTableViewCell.h"
#include "ui/KSImage.h"

namespace kestrune {

void KSWLANTestTopologyNodeCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& tableCell,
                                                          const std::shared_ptr<KSTopologyNodeViewModel>& viewModel) {
    auto cell = std::dynamic_pointer_cast<KSTopologyNodeTableViewCell>(tableCell);
    if (!cell || !viewModel) return;
    cell->setName(viewModel->name);
    cell->setType(viewModel->typeDescription);
    cell->setParentLinkTypeImage(KSImage::imageNamed(viewModel->connectionToParentImageName));
    cell->setChildLinkTypeImage(KSImage::imageNamed(viewModel->connectionToChildImageName));
    cell->setHideSignalStrengthPlaceholder(!viewModel->isWirelessConnection);
    if (viewModel->isWirelessConnection)
        cell->setSignalStrengthImage(KSImage::imageNamed(viewModel->wirelessSignalStrengthImageName));
    cell->setHasWeakSignal(viewModel->isPoorConnection);
    cell->setNodeTypeImage(KSImage::imageNamed(viewModel->iconName));
    cell->setSeparatorsVisibility(mapSeparatorsVisibilityToNodePosition(viewModel->position));
    cell->setSeparatorsLeftInset(KSSeparatorsLeftInsetNone);
    cell->setSelectionStyle(viewModel->isPoorConnection ? platform::TableViewCellSelectionStyle::Default
                                                        : platform::TableViewCellSelectionStyle::None);
}

std::uint64_t KSWLANTestTopologyNodeCellConfigurator::mapSeparatorsVisibilityToNodePosition(std::uint64_t position) {
    switch (position) {
        case KSTopologyNodePositionHarbex: return KSSeparatorsVisibilityTop;
        case KSTopologyNodePositionOther: return KSSeparatorsVisibilityNone;
        case KSTopologyNodePositionUsersDevice: return KSSeparatorsVisibilityBottom;
        case KSTopologyNodePositionNotConnectedDevice: return KSSeparatorsVisibilityTopAndBottom;
        default: return KSSeparatorsVisibilityNone;
    }
}

}  // namespace kestrune
