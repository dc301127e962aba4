#include "flows/extender_config/details/KSMZLEDBrightnessTableViewCell.h"

namespace kestrune {

KSBrightnessSliderRow::KSBrightnessSliderRow(std::string reuseIdentifier)
    : KSTableViewCellWithSeparators(std::move(reuseIdentifier)) {
    auto content = contentView();
    addSubview(content);
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{16, 12, 343, 22});
    title->setAccessibilityIdentifier("titleLabel");
    auto slider = std::make_shared<platform::Slider>();
    slider->setFrame(platform::Rect{16, 40, 343, 32});
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setAccessibilityIdentifier("ledBrightnessSlider");
    // The slider lives in the row: its action never outlives it.
    slider->addAction(platform::ControlEvent::ValueChanged, [this](platform::Control&) { onValueDidChange(); });
    content->addSubview(title);
    content->addSubview(slider);
    titleLabel_ = title;
    slider_ = slider;
}

std::optional<std::string> KSBrightnessSliderRow::title() const {
    auto label = titleLabel();
    return label ? label->text() : std::nullopt;
}

void KSBrightnessSliderRow::setTitle(std::optional<std::string> title) {
    if (auto label = titleLabel()) label->setText(std::move(title));
}

float KSBrightnessSliderRow::brightness() const {
    auto s = slider();
    return s ? s->value() : 0.0f;
}

void KSBrightnessSliderRow::setBrightness(float brightness) {
    auto s = slider();
    if (!s) return;
    s->setValue(brightness);
    lastReportedValue_ = s->value();
}

void KSBrightnessSliderRow::onValueDidChange() {
    auto s = slider();
    if (!s) return;
    const float value = s->value();
    if (value == lastReportedValue_) return;
    lastReportedValue_ = value;
    if (onBrightnessDidChange) {
        auto callback = onBrightnessDidChange;
        callback(value);
    }
}

}  // namespace kestrune
