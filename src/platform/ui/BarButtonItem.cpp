#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace platform {

bool BarButtonItem::performTap() {
    if (!isEnabled()) return false;
    auto self = shared_from_this();
    if (auto button = std::dynamic_pointer_cast<Button>(customView_)) return button->userTap();
    if (!action_) return false;
    auto action = action_;
    action(*this);
    return true;
}

std::string BarButtonItem::displayTitle() const {
    if (auto t = title(); t && !t->empty()) return *t;
    if (auto button = std::dynamic_pointer_cast<Button>(customView_)) {
        if (auto t = button->currentTitle(); t && !t->empty()) return *t;
        if (auto image = button->currentImage()) return image->describe();
    }
    if (auto i = image()) return i->describe();
    return "";
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    left_.clear();
    if (item) left_.push_back(std::move(item));
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    right_.clear();
    if (item) right_.push_back(std::move(item));
}

}  // namespace platform
