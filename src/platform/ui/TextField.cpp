#include "platform/ui/TextField.h"

namespace platform {
namespace {
TextField* firstResponder = nullptr;
}

TextField::~TextField() {
    if (firstResponder == this) firstResponder = nullptr;
}

TextField* TextField::currentFirstResponder() { return firstResponder; }

bool TextField::isFirstResponder() const { return firstResponder == this; }

bool TextField::becomeFirstResponder() {
    if (firstResponder == this) return true;
    if (!isEnabled()) return false;
    auto self = shared_from_this();
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (firstResponder) firstResponder->resignFirstResponder();
    firstResponder = this;
    if (d) d->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (firstResponder != this) return true;
    auto self = shared_from_this();
    firstResponder = nullptr;
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    return true;
}

bool TextField::userType(const std::string& text) {
    if (!isEnabled() || isHidden()) return false;
    if (!becomeFirstResponder()) return false;
    auto self = shared_from_this();
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharacters(*this, text_.size(), 0, text)) return false;
    text_ += text;
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::userClear() {
    if (!isEnabled() || isHidden()) return false;
    auto self = shared_from_this();
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    text_.clear();
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::userReturn() {
    if (!isEnabled()) return false;
    auto self = shared_from_this();
    auto d = delegate();
    const bool ok = !d || d->textFieldShouldReturn(*this);
    if (ok) sendActions(ControlEvent::EditingDidEndOnExit);
    return ok;
}

}  // namespace platform
