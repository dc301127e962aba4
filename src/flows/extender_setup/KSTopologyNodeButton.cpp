#include "flows/extender_setup/KSTopologyNodeButton.h"

#include <mutex>

#include "platform/ui/Storyboard.h"
#include "ui/KSAppearance.h"

namespace kestrune {

void KSRowTouchControl::setHighlighted(bool highlighted) {
    const bool changed = highlighted != isHighlighted();
    platform::Button::setHighlighted(highlighted);
    if (changed && onHighlightedDidChange) {
        auto callback = onHighlightedDidChange;
        callback();
    }
}

void KSTopologyNodeButton::registerNib() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::Nib::registerView("KSTopologyNodeButton", [] {
            auto content = platform::View::make(platform::Rect{0, 0, 375, 64});
            auto icon = std::make_shared<platform::ImageView>();
            icon->setFrame(platform::Rect{15, 16, 32, 32});
            icon->setAccessibilityIdentifier("iconImageView");
            auto title = std::make_shared<platform::Label>(platform::Rect{60, 10, 300, 24});
            title->setAccessibilityIdentifier("titleLabel");
            title->setFont(KSAppearance::brandFont(18));
            auto subtitle = std::make_shared<platform::Label>(platform::Rect{60, 34, 300, 20});
            subtitle->setAccessibilityIdentifier("subtitleLabel");
            subtitle->setFont(KSAppearance::brandFont(14));
            subtitle->setTextColor(platform::Color::white(0.4));
            auto separator = platform::View::make(platform::Rect{0, 63, 375, 1});
            separator->setAccessibilityIdentifier("separator");
            separator->setBackgroundColor(platform::Color::rgb(207, 213, 217));
            auto control = std::make_shared<KSRowTouchControl>();
            control->setFrame(platform::Rect{0, 0, 375, 64});
            control->setAccessibilityIdentifier("controlContainer");
            for (const auto& view : std::vector<std::shared_ptr<platform::View>>{icon, title, subtitle, separator, control})
                content->addSubview(view);
            platform::LayoutConstraint::make("separatorHeightConstraint", 1.0, separator)->setActive(true);
            platform::LayoutConstraint::make("leftSeparatorInsetConstraint", 0.0, separator)->setActive(true);
            return content;
        });
    });
}

KSTopologyNodeButton::KSTopologyNodeButton(platform::Rect frame) : KSNibView(frame) { registerNib(); }

KSTopologyNodeButton::~KSTopologyNodeButton() {
    if (controlContainer) controlContainer->onHighlightedDidChange = nullptr;
}

namespace {

std::shared_ptr<platform::LayoutConstraint> constraintNamed(platform::View& view, const std::string& name) {
    for (const auto& constraint : view.constraints())
        if (constraint->identifier() == name) return constraint;
    return nullptr;
}

}  // namespace

void KSTopologyNodeButton::connectOutlets(platform::View& content) {
    iconImageView_ = find<platform::ImageView>(content, "iconImageView");
    titleLabel_ = find<platform::Label>(content, "titleLabel");
    subtitleLabel_ = find<platform::Label>(content, "subtitleLabel");
    controlContainer = find<KSRowTouchControl>(content, "controlContainer");
    if (auto separator = content.viewWithAccessibilityIdentifier("separator")) {
        separatorHeight_ = constraintNamed(*separator, "separatorHeightConstraint");
        leftInset_ = constraintNamed(*separator, "leftSeparatorInsetConstraint");
    }
    commonInit();
}

void KSTopologyNodeButton::commonInit() {
    if (auto height = separatorHeightConstraint()) height->setConstant(kSeparatorHeight);
    if (controlContainer) {
        // The row observes its control's highlighted state for as long as it holds the control.
        std::weak_ptr<platform::View> weak = weak_from_this();
        controlContainer->onHighlightedDidChange = [weak] {
            if (auto self = std::static_pointer_cast<KSTopologyNodeButton>(weak.lock())) self->updateAppearance();
        };
        controlContainer->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
            if (auto self = std::static_pointer_cast<KSTopologyNodeButton>(weak.lock())) self->onButtonDidPressAction();
        });
    }
    updateAppearance();
}

void KSTopologyNodeButton::updateAppearance() {
    auto content = view();
    if (!content) return;
    const bool highlighted = controlContainer && controlContainer->isHighlighted();
    content->setBackgroundColor(highlighted ? highlightedBackgroundColor : backgroundColor());
}

void KSTopologyNodeButton::onButtonDidPressAction() {
    if (!onButtonDidPress) return;
    auto callback = onButtonDidPress;
    callback();
}

std::optional<std::string> KSTopologyNodeButton::title() const {
    auto label = titleLabel();
    return label ? label->text() : std::nullopt;
}

void KSTopologyNodeButton::setTitle(std::optional<std::string> title) {
    if (controlContainer) controlContainer->setAccessibilityIdentifier(title.value_or(""));
    if (auto label = titleLabel()) label->setText(std::move(title));
}

std::optional<std::string> KSTopologyNodeButton::subtitle() const {
    auto label = subtitleLabel();
    return label ? label->text() : std::nullopt;
}

void KSTopologyNodeButton::setSubtitle(std::optional<std::string> subtitle) {
    if (auto label = subtitleLabel()) label->setText(std::move(subtitle));
}

std::shared_ptr<platform::Image> KSTopologyNodeButton::icon() const {
    auto imageView = iconImageView();
    return imageView ? imageView->image() : nullptr;
}

void KSTopologyNodeButton::setIcon(std::shared_ptr<platform::Image> icon) {
    if (auto imageView = iconImageView()) imageView->setImage(std::move(icon));
}

void KSTopologyNodeButton::setApplyLeftSeparatorInset(bool apply) {
    applyLeftSeparatorInset_ = apply;
    if (auto inset = leftSeparatorInsetConstraint()) inset->setConstant(apply ? kLeftSeparatorInset : 0.0);
}

}  // namespace kestrune
