#pragma once
// The other cells of the details table and their class-method configurators: device type (product name and
// photo), icon, switch, connection-state card and storage. Each configurator first checks that the cell is of
// its class and otherwise does nothing.
//
//   KSDeviceTypeCellConfigurator::configureCell(cell, KSTopologyNodeDeviceTypeMeshel, services);
//   KSDeviceSwitchCellConfigurator::configureCell(cell, "Status LED", true, modelReady);
//   KSStorageCellConfigurator::convertKilobytesIntoString(1000000);   // "1.02 GB"
//
// Trap: the card configurator for a node leaves the cell as it is when no card condition holds.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "requests/usb/KSUSBDevice.h"
#include "ui/KSTableViewCellWithSeparators.h"

namespace kestrune {

class KSServicesProvider;
class KSTopologyNodeViewItem;

class KSDeviceTypeTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "deviceTypeCell";
    KSDeviceTypeTableViewCell();
    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::ImageView> iconImageView;
};

class KSDeviceTypeCellConfigurator {
public:
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, std::uint64_t deviceType,
                              const std::shared_ptr<KSServicesProvider>& services);
    static std::optional<std::string> marketingNameForDeviceType(std::uint64_t deviceType,
                                                                 const std::shared_ptr<KSServicesProvider>& services);
    static std::string imageNameForDeviceType(std::uint64_t deviceType, const std::shared_ptr<KSServicesProvider>& services);
};

class KSDeviceIconTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "iconCell";
    KSDeviceIconTableViewCell();
    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::ImageView> iconImageView;
};

class KSDLDeviceIconCellConfigurator {
public:
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                              const std::shared_ptr<platform::Image>& icon);
};

class KSDeviceSwitchTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "switchCell";
    KSDeviceSwitchTableViewCell();
    void prepareForReuse() override;
    /// Logs the new state and calls onValueDidChange.
    void switchValueDidChange();

    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::Switch> keySwitch;
    std::function<void(bool)> onValueDidChange;
};

class KSDeviceSwitchCellConfigurator {
public:
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, const std::string& key, bool value,
                              bool modelReady);
};

class KSConnectionStateCardTableViewCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "connectionStateCardCell";
    KSConnectionStateCardTableViewCell();
    std::shared_ptr<platform::Label> titleLabel;
    std::shared_ptr<platform::Label> descLabel;
    std::shared_ptr<platform::View> barView;
};

class KSConnectionStateCardCellConfigurator {
public:
    static const platform::Color kGreyBar;
    static const platform::Color kOrangeBar;
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, const KSTopologyNodeViewItem& item);
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, const KSUSBDevice& device);
};

class KSStorageTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "storageCell";
    KSStorageTableViewCell();
    std::shared_ptr<platform::Label> storageKeyLabel, storageValueLabel, usedKeyLabel, usedValueLabel,
        availableKeyLabel, availableValueLabel;
    std::shared_ptr<platform::View> usedView, availableView;
    std::shared_ptr<platform::ProgressView> storageProgressView;
};

class KSStorageCellConfigurator {
public:
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, const KSUSBDevice& device);
    /// KB times 1024 as bytes, in decimal units (1000): "Zero KB", "512 bytes", "12 KB", "1.5 MB", "1.02 GB".
    static std::string convertKilobytesIntoString(std::int64_t kilobytes);
};

/// Registers every details cell on a table.
void ks_registerDeviceDetailsCells(platform::TableView& table);

}  // namespace kestrune
