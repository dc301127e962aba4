#include "flows/extender_config/details/KSMZTopologyNodeDetailsCells.h"

namespace kestrune {
namespace {

std::shared_ptr<platform::Label> addLabel(platform::TableViewCell& cell, platform::Rect frame, const char* identifier) {
    auto label = std::make_shared<platform::Label>();
    label->setFrame(frame);
    label->setAccessibilityIdentifier(identifier);
    cell.contentView()->addSubview(label);
    return label;
}

std::optional<std::string> textOf(const std::weak_ptr<platform::Label>& label) {
    auto l = label.lock();
    return l ? l->text() : std::nullopt;
}

void setTextOf(const std::weak_ptr<platform::Label>& label, std::optional<std::string> text) {
    if (auto l = label.lock()) l->setText(std::move(text));
}

}  // namespace

KSMZDeviceInformationTableViewCell::KSMZDeviceInformationTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier) {
    addSubview(contentView());
    keyLabel_ = addLabel(*this, platform::Rect{16, 12, 150, 22}, "keyLabel");
    valueLabel_ = addLabel(*this, platform::Rect{176, 12, 160, 22}, "valueLabel");
    auto accessory = std::make_shared<platform::ImageView>();
    accessory->setFrame(platform::Rect{343, 16, 12, 16});
    accessory->setAccessibilityIdentifier("accessoryImageView");
    contentView()->addSubview(accessory);
    accessoryImageView_ = accessory;
}

KSMZNoConnectedDevicesTableViewCell::KSMZNoConnectedDevicesTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier) {
    addSubview(contentView());
    titleLabel_ = addLabel(*this, platform::Rect{16, 12, 343, 22}, "titleLabel");
}

std::optional<std::string> KSMZNoConnectedDevicesTableViewCell::title() const { return textOf(titleLabel_); }
void KSMZNoConnectedDevicesTableViewCell::setTitle(std::optional<std::string> title) { setTextOf(titleLabel_, std::move(title)); }

KSMZTopologyNodeNameTableViewCell::KSMZTopologyNodeNameTableViewCell() : KSTableViewCellWithSeparators(kReuseIdentifier) {
    addSubview(contentView());
    keyLabel_ = addLabel(*this, platform::Rect{16, 12, 150, 22}, "keyLabel");
    valueLabel_ = addLabel(*this, platform::Rect{176, 12, 160, 22}, "valueLabel");
}

std::optional<std::string> KSMZTopologyNodeNameTableViewCell::keyTitle() const { return textOf(keyLabel_); }
void KSMZTopologyNodeNameTableViewCell::setKeyTitle(std::optional<std::string> title) { setTextOf(keyLabel_, std::move(title)); }
std::optional<std::string> KSMZTopologyNodeNameTableViewCell::valueTitle() const { return textOf(valueLabel_); }
void KSMZTopologyNodeNameTableViewCell::setValueTitle(std::optional<std::string> title) {
    setTextOf(valueLabel_, std::move(title));
}

KSMZTopologyNodeDetailsTableViewCell::KSMZTopologyNodeDetailsTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier) {
    addSubview(contentView());
    auto image = std::make_shared<platform::ImageView>();
    image->setFrame(platform::Rect{16, 12, 40, 40});
    image->setAccessibilityIdentifier("nodeImageView");
    contentView()->addSubview(image);
    nodeImageView_ = image;
    titleLabel_ = addLabel(*this, platform::Rect{72, 8, 280, 22}, "titleLabel");
    auto subtitle = addLabel(*this, platform::Rect{72, 32, 280, 36}, "subtitleLabel");
    subtitle->setNumberOfLines(2);
    subtitleLabel_ = subtitle;
}

std::optional<std::string> KSMZTopologyNodeDetailsTableViewCell::name() const { return textOf(titleLabel_); }
void KSMZTopologyNodeDetailsTableViewCell::setName(std::optional<std::string> name) { setTextOf(titleLabel_, std::move(name)); }
std::optional<std::string> KSMZTopologyNodeDetailsTableViewCell::technicalInformation() const {
    return textOf(subtitleLabel_);
}
void KSMZTopologyNodeDetailsTableViewCell::setTechnicalInformation(std::optional<std::string> text) {
    setTextOf(subtitleLabel_, std::move(text));
}
std::shared_ptr<platform::Image> KSMZTopologyNodeDetailsTableViewCell::nodeImage() const {
    auto view = nodeImageView();
    return view ? view->image() : nullptr;
}
void KSMZTopologyNodeDetailsTableViewCell::setNodeImage(std::shared_ptr<platform::Image> image) {
    if (auto view = nodeImageView()) view->setImage(std::move(image));
}

void KSMZDeviceInformationCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& tableCell,
                                                          const std::optional<std::string>& key,
                                                          const std::optional<std::string>& value, bool isMultiline,
                                                          std::uint64_t separatorVisibility,
                                                          std::uint64_t separatorLeftInset) {
    auto cell = std::dynamic_pointer_cast<KSMZDeviceInformationTableViewCell>(tableCell);
    if (!cell) return;
    if (auto label = cell->valueLabel()) {
        label->setNumberOfLines(isMultiline ? 0 : 1);
        label->setText(value);
    }
    if (auto label = cell->keyLabel()) label->setText(key);
    if (auto accessory = cell->accessoryImageView()) accessory->setHidden(true);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    cell->setSeparatorsVisibility(separatorVisibility);
    cell->setSeparatorsLeftInset(separatorLeftInset);
}

}  // namespace kestrune
