/*
 * Stores per-state titles, estimates the button's size from its title length and font, keeps the
 * title label in step with the current title, attributed title and font, frames that label inside
 * the insets beside the image, and acts out a tap. setTitle invalidates the intrinsic size so the
 * next measurement sees the new title. layoutSubviews calls titleLabel() first, so the label is
 * refreshed before it gets its frame.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace platform {

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    // A nullopt removes the state's entry, so lookups fall back to Selected or Normal.
    if (title) titles_[state] = std::move(*title); else titles_.erase(state);
    invalidateIntrinsicContentSize();
}

Size Button::sizeThatFits(Size) const {
    // Nothing is measured: a rough width from the title length keeps sizes plausible and deterministic.
    const double chars = static_cast<double>(currentTitle().value_or("").size());
    const double imageWidth = currentImage() ? currentImage()->size().width : 0;
    // Example: a 10-character title at 17 points gives 10 × 17 × 0.55 = 93.5 wide plus image and
    // horizontal insets, and 17 × 1.2 = 20.4 high plus vertical insets.
    return Size{chars * titleFont_.pointSize * 0.55 + imageWidth + contentInsets_.left + contentInsets_.right,
                titleFont_.pointSize * 1.2 + contentInsets_.top + contentInsets_.bottom};
}

std::shared_ptr<Label> Button::titleLabel() const {
    // The plain-title lookup also falls back to Normal, so any resolved plain title beats an
    // attributed title for this state.
    if (auto attributed = attributedTitleForState(state()); attributed && !lookup(titles_, state())) {
        if (titleLabel_->attributedText() != attributed) titleLabel_->setAttributedText(attributed);
    } else if (titleLabel_->attributedText() || titleLabel_->text() != currentTitle()) {
        titleLabel_->setText(currentTitle());
    }
    if (!(titleLabel_->font() == titleFont_)) titleLabel_->setFont(titleFont_);
    return titleLabel_;
}

void Button::layoutSubviews() {
    const auto label = titleLabel();
    const double imageWidth = currentImage() ? currentImage()->size().width : 0;
    const auto bounds = this->bounds();
    const auto& c = contentInsets_;
    const auto& t = titleInsets_;
    label->setFrame(Rect{c.left + imageWidth + t.left, c.top + t.top,
                         std::max(0.0, bounds.width() - c.left - c.right - imageWidth - t.left - t.right),
                         std::max(0.0, bounds.height() - c.top - c.bottom - t.top - t.bottom)});
}

bool Button::userTap() {
    if (!isEnabled() || isHidden() || !isUserInteractionEnabled()) return false;
    // Holds a strong reference so the button outlives any action that drops its last owner.
    auto self = shared_from_this();
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
    setHighlighted(false);
    sendActions(ControlEvent::TouchUpInside);
    return true;
}

}  // namespace platform
