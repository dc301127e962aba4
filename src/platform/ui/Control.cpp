/*
 * Implements the control state bits, action dispatch and the value logic of the switch, the slider
 * and the segmented control. Actions live in one list of event and action pairs, kept in
 * registration order. The user* methods return false when the control is disabled. Otherwise they
 * change the value and then call sendActions, while the setters change only the value. The
 * segmented control's selection is an index or kNoSegment, and it is kept in step when segments
 * are inserted or all removed.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace platform {

ControlState Control::state() const {
    // The bits combine: a highlighted, disabled control answers 1 | 2 = 3.
    ControlState s = kControlStateNormal;
    if (highlighted_) s |= kControlStateHighlighted;
    if (!enabled_) s |= kControlStateDisabled;
    if (selected_) s |= kControlStateSelected;
    return s;
}

void Control::addAction(ControlEvent event, Action action) {
    // An empty std::function is dropped, so sendActions never calls an empty action.
    if (action) actions_.emplace_back(event, std::move(action));
}

std::size_t Control::actionCount(ControlEvent event) const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [event](const auto& a) { return a.first == event; }));
}

void Control::sendActions(ControlEvent event) {
    // Holding a shared pointer keeps the control alive even if an action drops its last owner;
    // this needs the control to be owned by a shared_ptr.
    auto self = shared_from_this();
    // Iterating a copy lets an action add or remove actions safely; actions added during a send
    // run only on the next one.
    auto actions = actions_;
    for (auto& [e, action] : actions)
        if (e == event) action(*this);
}

bool Switch::userToggle() {
    if (!isEnabled()) return false;
    on_ = !on_;
    sendActions(ControlEvent::ValueChanged);
    return true;
}

void Slider::setValue(float value, bool animated) { value_ = std::clamp(value, min_, std::max(min_, max_)); }

bool Slider::userMove(float value) {
    if (!isEnabled()) return false;
    setValue(value);
    sendActions(ControlEvent::ValueChanged);
    sendActions(ControlEvent::TouchUpInside);
    return true;
}

void SegmentedControl::insertSegment(std::string title, std::int64_t index, bool animated) {
    // An out-of-range index inserts at the nearest end, so any index past the count appends.
    index = std::clamp<std::int64_t>(index, 0, numberOfSegments());
    titles_.insert(titles_.begin() + index, std::move(title));
    // A selection at or after the insertion point moves with its segment: selected 2, insert at 1
    // gives 3.
    if (selected_ >= index && selected_ != kNoSegment) ++selected_;
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    selected_ = kNoSegment;
}

std::optional<std::string> SegmentedControl::titleForSegment(std::int64_t index) const {
    if (index < 0 || index >= numberOfSegments()) return std::nullopt;
    return titles_[static_cast<std::size_t>(index)];
}

void SegmentedControl::setTitle(std::string title, std::int64_t index) {
    if (index >= 0 && index < numberOfSegments()) titles_[static_cast<std::size_t>(index)] = std::move(title);
}

void SegmentedControl::setSelectedSegmentIndex(std::int64_t index) {
    selected_ = (index >= 0 && index < numberOfSegments()) ? index : kNoSegment;
}

bool SegmentedControl::userSelect(std::int64_t index) {
    if (!isEnabled() || index < 0 || index >= numberOfSegments()) return false;
    // Picking the already-selected segment returns true but sends nothing.
    const bool changed = index != selected_;
    selected_ = index;
    if (changed) sendActions(ControlEvent::ValueChanged);
    return true;
}

void SegmentedControl::setTitleTextAttributes(std::optional<TitleTextAttributes> attributes, ControlState state) {
    // Passing nullopt erases the state's entry, so titleTextAttributes answers nullopt for it
    // again.
    if (attributes) titleAttributes_[state] = std::move(*attributes); else titleAttributes_.erase(state);
}

std::optional<TitleTextAttributes> SegmentedControl::titleTextAttributes(ControlState state) const {
    // The lookup uses the exact state bits, with no fallback to the normal state's attributes.
    if (auto it = titleAttributes_.find(state); it != titleAttributes_.end()) return it->second;
    return std::nullopt;
}

}  // namespace platform
