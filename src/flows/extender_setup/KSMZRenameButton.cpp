#include "flows/extender_setup/KSMZRenameButton.h"

#include <mutex>

#include "platform/ui/Storyboard.h"
#include "ui/KSAppearance.h"

namespace kestrune {

void KSMZRenameButton::registerNib() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::Nib::registerView("KSMZRenameButton", [] {
            auto content = platform::View::make(platform::Rect{0, 0, 375, 56});
            auto title = std::make_shared<platform::Label>(platform::Rect{15, 16, 150, 24});
            title->setAccessibilityIdentifier("titleLabel");
            title->setFont(KSAppearance::brandFont(18));
            auto name = std::make_shared<platform::Label>(platform::Rect{170, 16, 190, 24});
            name->setAccessibilityIdentifier("nameLabel");
            name->setFont(KSAppearance::brandFont(18));
            name->setTextAlignment(platform::TextAlignment::Right);
            auto separator = platform::View::make(platform::Rect{0, 55.5, 375, 0.5});
            separator->setAccessibilityIdentifier("separator");
            separator->setBackgroundColor(platform::Color::rgb(207, 213, 217));
            auto control = std::make_shared<KSRowTouchControl>();
            control->setFrame(platform::Rect{0, 0, 375, 56});
            control->setAccessibilityIdentifier("controlContainer");
            for (const auto& view : std::vector<std::shared_ptr<platform::View>>{title, name, separator, control})
                content->addSubview(view);
            platform::LayoutConstraint::make("separatorHeightConstraint", 1.0, separator)->setActive(true);
            return content;
        });
    });
}

KSMZRenameButton::KSMZRenameButton(platform::Rect frame) : KSNibView(frame) { registerNib(); }

KSMZRenameButton::~KSMZRenameButton() {
    if (controlContainer) controlContainer->onHighlightedDidChange = nullptr;
}

void KSMZRenameButton::connectOutlets(platform::View& content) {
    titleLabel_ = find<platform::Label>(content, "titleLabel");
    nameLabel_ = find<platform::Label>(content, "nameLabel");
    controlContainer = find<KSRowTouchControl>(content, "controlContainer");
    if (auto separator = content.viewWithAccessibilityIdentifier("separator")) {
        for (const auto& constraint : separator->constraints())
            if (constraint->identifier() == "separatorHeightConstraint") separatorHeight_ = constraint;
    }
    commonInit();
}

void KSMZRenameButton::commonInit() {
    if (auto height = separatorHeightConstraint()) height->setConstant(kSeparatorHeight);
    if (controlContainer) {
        std::weak_ptr<platform::View> weak = weak_from_this();
        controlContainer->onHighlightedDidChange = [weak] {
            if (auto self = std::static_pointer_cast<KSMZRenameButton>(weak.lock())) self->updateAppearance();
        };
        controlContainer->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
            if (auto self = std::static_pointer_cast<KSMZRenameButton>(weak.lock())) self->onButtonDidPressAction();
        });
    }
    updateAppearance();
}

void KSMZRenameButton::updateAppearance() {
    auto content = view();
    if (!content) return;
    const bool highlighted = controlContainer && controlContainer->isHighlighted();
    content->setBackgroundColor(highlighted ? highlightedBackgroundColor : backgroundColor());
}

void KSMZRenameButton::onButtonDidPressAction() {
    if (!onButtonDidPress) return;
    auto callback = onButtonDidPress;
    callback();
}

std::optional<std::string> KSMZRenameButton::title() const {
    auto label = titleLabel();
    return label ? label->text() : std::nullopt;
}

void KSMZRenameButton::setTitle(std::optional<std::string> title) {
    if (controlContainer) controlContainer->setAccessibilityIdentifier(title.value_or(""));
    if (auto label = titleLabel()) label->setText(std::move(title));
}

std::optional<std::string> KSMZRenameButton::name() const {
    auto label = nameLabel();
    return label ? label->text() : std::nullopt;
}

void KSMZRenameButton::setName(std::optional<std::string> name) {
    if (auto label = nameLabel()) label->setText(std::move(name));
}

}  // namespace kestrune
