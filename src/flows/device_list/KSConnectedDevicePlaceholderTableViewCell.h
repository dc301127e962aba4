#pragma once
// The placeholder and message row of the device list (reuse identifier "noDevicesPlaceholder"): one label.
// KSConnectedDevicePlaceholderCellConfigurator says a section has no devices; KSConnectedDeviceMessageCellConfigurator
// shows a multi-line message (the storage section's application-switch notice).
//
//   KSConnectedDevicePlaceholderCellConfigurator::configureCell(cell);
//   KSConnectedDeviceMessageCellConfigurator::configureCell(cell, text);
//
// Trap: both configurators leave any other kind of cell alone.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace kestrune {

class KSConnectedDevicePlaceholderTableViewCell : public platform::TableViewCell {
public:
    KSConnectedDevicePlaceholderTableViewCell();
    void prepareForReuse() override;
    /// Puts the content view (which holds the outlets) into the cell; the configurators call it.
    void attachContentView();
    std::shared_ptr<platform::Label> placeholderLabel() const { return placeholderLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> placeholderLabel_;
};

class KSConnectedDevicePlaceholderCellConfigurator {
public:
    /// Selection style none, the text of "deviceListNoConnectedDevices".
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell);
};

class KSConnectedDeviceMessageCellConfigurator {
public:
    /// Selection style none, any number of lines, the given text.
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, const std::string& message);
};

}  // namespace kestrune
