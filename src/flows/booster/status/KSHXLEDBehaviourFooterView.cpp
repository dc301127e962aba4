#include "flows/booster/status/KSHXLEDBehaviourFooterView.h"

#include <mutex>

#include "platform/ui/Storyboard.h"
#include "ui/KSAppearance.h"

namespace kestrune {

void KSHXLEDBehaviourFooterView::registerNib() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::Nib::registerView("KSHXLEDBehaviourFooterView", [] {
            auto content = platform::View::make(platform::Rect{0, 0, 375, kEstimatedHeight});
            auto button = std::make_shared<KSInfoButton>();
            button->setFrame(platform::Rect{16, 12, 343, 44});
            button->setAccessibilityIdentifier("infoButton");
            button->setTitleFont(KSAppearance::brandFont(16));
            content->addSubview(button);
            return content;
        });
    });
}

KSHXLEDBehaviourFooterView::KSHXLEDBehaviourFooterView(platform::Rect frame) : KSNibView(frame) { registerNib(); }

void KSHXLEDBehaviourFooterView::connectOutlets(platform::View& content) {
    auto button = find<KSInfoButton>(content, "infoButton");
    if (!button) return;
    infoButton_ = button;
    // The footer owns its content, which owns the button: the action must not hold the footer.
    std::weak_ptr<KSHXLEDBehaviourFooterView> weakSelf =
        std::static_pointer_cast<KSHXLEDBehaviourFooterView>(shared_from_this());
    button->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control&) {
        if (auto self = weakSelf.lock()) self->onButtonDidPressAction();
    });
}

std::optional<std::string> KSHXLEDBehaviourFooterView::title() const {
    auto button = infoButton();
    return button ? button->titleForState(platform::kControlStateNormal) : std::nullopt;
}

void KSHXLEDBehaviourFooterView::setTitle(std::optional<std::string> title) {
    if (auto button = infoButton()) button->setTitle(std::move(title), platform::kControlStateNormal);
}

void KSHXLEDBehaviourFooterView::onButtonDidPressAction() {
    if (!onButtonDidPress) return;
    auto callback = onButtonDidPress;
    callback();
}

}  // namespace kestrune
