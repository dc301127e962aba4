#pragma once
// Controls: views that send actions for events. Control is the base; Switch, Slider and SegmentedControl
// are the small value controls (Button and TextField have their own headers).
//
//   auto toggle = std::make_shared<platform::Switch>();
//   toggle->addAction(platform::ControlEvent::ValueChanged, [weakSelf](platform::Control& c) { ... });
//   toggle->setOn(true);                 // programmatic: sends nothing
//   toggle->userToggle();                // what a finger does: flips and sends ValueChanged
//
// Trap: setters never send actions; only the user* calls (which the UI driver makes) do, as on the platform.
// A disabled control ignores the user* calls.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

enum class ControlEvent {
    TouchDown,
    TouchUpInside,
    TouchCancel,
    ValueChanged,
    EditingDidBegin,
    EditingChanged,
    EditingDidEnd,
    EditingDidEndOnExit,
};

/// Control states as the platform's bit set: a state combines Highlighted, Disabled and Selected.
using ControlState = std::uint32_t;
inline constexpr ControlState kControlStateNormal = 0;
inline constexpr ControlState kControlStateHighlighted = 1 << 0;
inline constexpr ControlState kControlStateDisabled = 1 << 1;
inline constexpr ControlState kControlStateSelected = 1 << 2;

class Control : public View {
public:
    using Action = std::function<void(Control&)>;
    using View::View;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    /// The current state bits.
    ControlState state() const;

    void addAction(ControlEvent event, Action action);
    void removeAllActions() { actions_.clear(); }
    std::size_t actionCount(ControlEvent event) const;
    /// Runs every action registered for `event`, in registration order.
    void sendActions(ControlEvent event);

private:
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    std::vector<std::pair<ControlEvent, Action>> actions_;
};

class Switch : public Control {
public:
    using Control::Control;
    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false) { on_ = on; }
    /// A finger flips the switch: ValueChanged. Answers false when disabled.
    bool userToggle();

private:
    bool on_ = false;
};

class Slider : public Control {
public:
    using Control::Control;
    float value() const { return value_; }
    void setValue(float value, bool animated = false);
    float minimumValue() const { return min_; }
    void setMinimumValue(float v) { min_ = v; setValue(value_); }
    float maximumValue() const { return max_; }
    void setMaximumValue(float v) { max_ = v; setValue(value_); }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool c) { continuous_ = c; }
    /// A finger moves the thumb to `value` (clamped): ValueChanged, then TouchUpInside when it lifts.
    bool userMove(float value);

private:
    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    bool continuous_ = true;
};

class SegmentedControl : public Control {
public:
    static constexpr std::int64_t kNoSegment = -1;

    SegmentedControl() = default;
    explicit SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) {}

    std::int64_t numberOfSegments() const { return static_cast<std::int64_t>(titles_.size()); }
    void insertSegment(std::string title, std::int64_t index, bool animated = false);
    void removeAllSegments();
    std::optional<std::string> titleForSegment(std::int64_t index) const;
    void setTitle(std::string title, std::int64_t index);
    std::int64_t selectedSegmentIndex() const { return selected_; }
    /// Any index outside the segments selects none.
    void setSelectedSegmentIndex(std::int64_t index);
    /// A finger picks a segment: ValueChanged when it is another one. False when disabled or out of range.
    bool userSelect(std::int64_t index);

    /// The segment titles' text attributes for one control state; nullopt clears that state's.
    void setTitleTextAttributes(std::optional<TitleTextAttributes> attributes, ControlState state);
    /// What was set for exactly this state (nullopt when nothing was), as the platform answers it.
    std::optional<TitleTextAttributes> titleTextAttributes(ControlState state) const;

private:
    std::vector<std::string> titles_;
    std::map<ControlState, TitleTextAttributes> titleAttributes_;
    std::int64_t selected_ = kNoSegment;
};

}  // namespace platform
