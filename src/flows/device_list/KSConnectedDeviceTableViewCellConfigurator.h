#pragma once
// Fills an item row of the device list from a KSDeviceListItem: title, subtitle, icon (dimmed for an offline
// network device), disclosure, and the Wi-Fi signal image (or the orange exclamation of an extender that is
// discovered but not paired).
//
//   auto configurator = std::make_shared<KSConnectedDeviceTableViewCellConfigurator>(services);
//   configurator->configureCell(cell, item);
//   KSConnectedDeviceTableViewCellConfigurator::imageForWLANSignalQuality(1);   // "wlanStrengthLevel3"
//
// Traps: a cell that is not a KSConnectedDeviceTableViewCell is left alone. Icons of ordinary devices, extenders
// and set-top boxes come from the services' device icons cache (the host's icon, else "computer").
#include <cstdint>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/device_list/KSDeviceListItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"

namespace kestrune {

class KSConnectedDeviceTableViewCellConfigurator {
public:
    explicit KSConnectedDeviceTableViewCellConfigurator(std::shared_ptr<KSServicesProvider> services)
        : services(std::move(services)) {}

    void configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                       const std::shared_ptr<KSDeviceListItem>& item) const;
    std::shared_ptr<platform::Image> deviceImageForItem(const KSDeviceListItem& item) const;
    static double deviceImageViewAlphaForItem(const KSDeviceListItem& item);
    static std::shared_ptr<platform::Image> imageForWLANSignalQuality(std::uint64_t signalQuality);

    const std::shared_ptr<KSServicesProvider> services;
};

}  // namespace kestrune
