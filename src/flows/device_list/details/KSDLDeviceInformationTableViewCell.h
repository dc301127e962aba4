#pragma once
// The key-value row of the details tables ("keyValueCell") and its configurator.
//
//   KSDLDeviceInformationCellConfigurator::configureCell(cell, "IP address", "192.168.1.20");
//   KSDLDeviceInformationCellConfigurator::configureCell(cell, "Name", "Tablet", true, false);   // selectable
//
// An empty or missing value hides the value label; the accessory image shows only on selectable rows.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/KSTableViewCellWithSeparators.h"

namespace kestrune {

class KSDLDeviceInformationTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "keyValueCell";
    KSDLDeviceInformationTableViewCell();

    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::Label> valueLabel;
    std::shared_ptr<platform::ImageView> accessoryImageView;
};

class KSDLDeviceInformationCellConfigurator {
public:
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, const std::string& key,
                              const std::optional<std::string>& value, bool isSelectable, bool isMultiline);
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, const std::string& key,
                              const std::optional<std::string>& value) {
        configureCell(cell, key, value, false, false);
    }
};

}  // namespace kestrune
