#pragma once
// The model of a VPN client's static details: its user name and its public IP address ("-" when the gateway
// gives none) under "Information". It does not poll; the values are those of the list row that was picked. No
// row is selectable; both rows can be copied.
//
//   auto vpn = std::make_shared<KSVPNNodeDetailsViewModel>(client, "DeviceList/DeviceDetails");
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSStaticDetailsViewModel.h"
#include "model/KSVPNNode.h"

namespace kestrune {

class KSVPNNodeDetailsViewModel : public KSStaticDetailsViewModel {
public:
    KSVPNNodeDetailsViewModel(std::shared_ptr<KSVPNNode> node, std::string analyticsState);

    std::string reuseIdentifierForIndexPath(const platform::IndexPath&) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath) override;
    std::optional<std::string> titleForSection(std::int64_t section) override;
    bool isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) override;
    std::optional<std::string> copyTextForIndexPath(const platform::IndexPath& indexPath) override;

    const std::shared_ptr<KSVPNNode>& node() const { return node_; }

private:
    std::optional<std::string> valueForRow(std::int64_t row) const;
    std::shared_ptr<KSVPNNode> node_;
};

}  // namespace kestrune
