#pragma once
// The rows of the extender details table besides the chain (KSTopologyNodeTableViewCell) and the brightness
// row (KSMZLEDBrightnessTableViewCell): a key and value ("keyValueCell"), the no-devices placeholder
// ("noConnectedDevices"), the extender's name ("nodeName") and one connected device ("nodeInfo"). Each text
// property writes and reads its label.
//
//   KSMZDeviceInformationCellConfigurator::configureCell(cell, "IP address", "192.168.1.40", false,
//                                                        KSSeparatorsVisibilityTopAndBottom, KSSeparatorsLeftInsetBottom);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/KSTableViewCellWithSeparators.h"

namespace kestrune {

class KSMZDeviceInformationTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "keyValueCell";
    KSMZDeviceInformationTableViewCell();

    std::shared_ptr<platform::Label> keyLabel() const { return keyLabel_.lock(); }
    std::shared_ptr<platform::Label> valueLabel() const { return valueLabel_.lock(); }
    std::shared_ptr<platform::ImageView> accessoryImageView() const { return accessoryImageView_.lock(); }

private:
    std::weak_ptr<platform::Label> keyLabel_;
    std::weak_ptr<platform::Label> valueLabel_;
    std::weak_ptr<platform::ImageView> accessoryImageView_;
};

class KSMZNoConnectedDevicesTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "noConnectedDevices";
    KSMZNoConnectedDevicesTableViewCell();

    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
};

class KSMZTopologyNodeNameTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "nodeName";
    KSMZTopologyNodeNameTableViewCell();

    std::optional<std::string> keyTitle() const;
    void setKeyTitle(std::optional<std::string> title);
    std::optional<std::string> valueTitle() const;
    void setValueTitle(std::optional<std::string> title);
    std::shared_ptr<platform::Label> keyLabel() const { return keyLabel_.lock(); }
    std::shared_ptr<platform::Label> valueLabel() const { return valueLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> keyLabel_;
    std::weak_ptr<platform::Label> valueLabel_;
};

class KSMZTopologyNodeDetailsTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "nodeInfo";
    KSMZTopologyNodeDetailsTableViewCell();

    std::optional<std::string> name() const;
    void setName(std::optional<std::string> name);
    std::optional<std::string> technicalInformation() const;
    void setTechnicalInformation(std::optional<std::string> text);
    std::shared_ptr<platform::Image> nodeImage() const;
    void setNodeImage(std::shared_ptr<platform::Image> image);
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> subtitleLabel() const { return subtitleLabel_.lock(); }
    std::shared_ptr<platform::ImageView> nodeImageView() const { return nodeImageView_.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> subtitleLabel_;
    std::weak_ptr<platform::ImageView> nodeImageView_;
};

class KSMZDeviceInformationCellConfigurator {
public:
    /// Fills a KSMZDeviceInformationTableViewCell (any other cell is left alone): one value line unless
    /// multiline, key and value, no accessory, no selection, and the two separator values.
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, const std::optional<std::string>& key,
                              const std::optional<std::string>& value, bool isMultiline,
                              std::uint64_t separatorVisibility, std::uint64_t separatorLeftInset);
};

}  // namespace kestrune
