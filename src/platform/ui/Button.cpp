#include "platform/ui/Button.h"

namespace platform {

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    if (title) titles_[state] = std::move(*title); else titles_.erase(state);
}

Size Button::sizeThatFits(Size) const {
    // Nothing is measured: a rough width from the title length keeps sizes plausible and deterministic.
    const double chars = static_cast<double>(currentTitle().value_or("").size());
    const double imageWidth = currentImage() ? currentImage()->size().width : 0;
    return Size{chars * titleFont_.pointSize * 0.55 + imageWidth + contentInsets_.left + contentInsets_.right,
                titleFont_.pointSize * 1.2 + contentInsets_.top + contentInsets_.bottom};
}

bool Button::userTap() {
    if (!isEnabled() || isHidden() || !isUserInteractionEnabled()) return false;
    auto self = shared_from_this();
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
    setHighlighted(false);
    sendActions(ControlEvent::TouchUpInside);
    return true;
}

}  // namespace platform
