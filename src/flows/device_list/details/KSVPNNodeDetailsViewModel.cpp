/*
 * Builds the static details table of one VPN client: two rows in a single section, user name and
 * public IP, both copyable. The cell ids 0 and 1 double as the row keys of valueForRow, which both
 * the cell setup and the copy text read from the shared node.
 */
#include "flows/device_list/details/KSVPNNodeDetailsViewModel.h"

#include "flows/device_list/details/KSDLDeviceInformationTableViewCell.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }
}

// The title is the user name, or an empty string when the node is null or has no user name.
KSVPNNodeDetailsViewModel::KSVPNNodeDetailsViewModel(std::shared_ptr<KSVPNNode> node, std::string analyticsState)
    : KSStaticDetailsViewModel(node && node->username() ? *node->username() : "", std::move(analyticsState)),
      node_(std::move(node)) {
    // The cell ids are added in display order, so id 0 is the user name row and id 1 is the IP
    // row.
    tableModel.addCellId(0);
    tableModel.addCellId(1);
}

std::string KSVPNNodeDetailsViewModel::reuseIdentifierForIndexPath(const platform::IndexPath&) {
    return KSDLDeviceInformationTableViewCell::kReuseIdentifier;
}

// A null node gives empty values for both rows instead of failing.
std::optional<std::string> KSVPNNodeDetailsViewModel::valueForRow(std::int64_t row) const {
    if (!node_) return std::nullopt;
    if (row == 0) return node_->username();
    // A missing public IP shows as "-", and that "-" is also what a copy of the row gives.
    if (row == 1) return node_->publicIP() ? node_->publicIP() : std::optional<std::string>("-");
    return std::nullopt;
}

void KSVPNNodeDetailsViewModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                          const platform::IndexPath& indexPath) {
    // The separator is set before the id check, so even a cell with an unknown id gets its
    // separator.
    KSDefaultTableSeparatorPolicy::configureCell(cell, indexPath.row, tableModel.numberOfRowsInSection(indexPath.section));
    const auto id = tableModel.cellIdForIndexPath(indexPath);
    // Only ids 0 and 1 have a label and a value to show.
    if (id != 0 && id != 1) return;
    KSDLDeviceInformationCellConfigurator::configureCell(
        cell, text(id == 0 ? "deviceDetailsInformationUsername" : "deviceDetailsInformationLabelIPAddress"),
        valueForRow(id));
}

// Every section gets the same Information header.
std::optional<std::string> KSVPNNodeDetailsViewModel::titleForSection(std::int64_t) {
    return text("deviceDetailsInformationHeader");
}

// Any row that maps to a cell id can be copied.
bool KSVPNNodeDetailsViewModel::isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) {
    return tableModel.cellIdForIndexPath(indexPath) != KSTableModelNotFound;
}

// The cell id is passed as the row key, so the copy text matches what setupCell shows.
std::optional<std::string> KSVPNNodeDetailsViewModel::copyTextForIndexPath(const platform::IndexPath& indexPath) {
    return valueForRow(tableModel.cellIdForIndexPath(indexPath));
}

}  // namespace kestrune
