#pragma once
// The LED brightness row of the extender details (reuse identifier "ledBrightness"): a title and a slider from
// 0 to 100. A finger moving the slider reports each new value through onBrightnessDidChange; a value set in
// code reports nothing.
//
//   cell->setTitle("LED brightness");
//   cell->setBrightness(60);                                   // where the extender is now
//   cell->onBrightnessDidChange = [weakModel, current](float value) { ... };
//
// Each row remembers the last value it reported, and a value set in code counts as reported: a move is
// reported whenever it differs from what the row last showed, so no move is lost because another row (or an
// earlier showing of this one) reported the same number before. KSLEDBrightnessTableViewCell is the same row
// under another class.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "ui/KSTableViewCellWithSeparators.h"

namespace kestrune {

class KSBrightnessSliderRow : public KSTableViewCellWithSeparators {
public:
    explicit KSBrightnessSliderRow(std::string reuseIdentifier);

    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);
    float brightness() const;
    void setBrightness(float brightness);
    /// The slider's value-changed action.
    void onValueDidChange();

    std::function<void(float)> onBrightnessDidChange;

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Slider> slider() const { return slider_.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Slider> slider_;
    float lastReportedValue_ = -1.0f;
};

class KSMZLEDBrightnessTableViewCell : public KSBrightnessSliderRow {
public:
    static constexpr const char* kReuseIdentifier = "ledBrightness";
    KSMZLEDBrightnessTableViewCell() : KSBrightnessSliderRow(kReuseIdentifier) {}
};

class KSLEDBrightnessTableViewCell : public KSBrightnessSliderRow {
public:
    KSLEDBrightnessTableViewCell() : KSBrightnessSliderRow("ledBrightness") {}
};

}  // namespace kestrune
