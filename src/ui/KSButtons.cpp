/*
 * Builds and styles the framework's buttons. The round-corner factory sets size, radius and font
 * before it applies a style. applyStyle writes title colours and background images for each
 * control state, then records the style id. The info button's layout pass and its intrinsic size
 * work together, so a multi-line title wraps at its laid-out width and the button grows to fit it.
 * The bar button item passes its title, image, font and enabled state to a hosted indent button,
 * and sends that button's taps to its own action.
 */
#include "ui/KSButtons.h"

#include <algorithm>

#include "ui/KSAppearance.h"
#include "ui/KSImage.h"
#include "ui/KSImageHelpers.h"

namespace kestrune {

using platform::Color;

// --- round corners ---

std::shared_ptr<KSRoundCornersButton> KSRoundCornersButton::makeButtonWithStyle(std::uint64_t style) {
    auto button = std::make_shared<KSRoundCornersButton>(platform::ButtonType::Custom);
    // Bounds must be set before the radius, because setCornerRadius clamps against the bounds as
    // they are at that moment. With zero bounds, radius 5 would clamp to 0. With 48 x 48 the limit
    // is 24, so 5 stands.
    button->setBounds(platform::Rect{0, 0, 48, 48});
    button->setCornerRadius(5);
    button->setTitleFont(KSAppearance::brandFont(KSAppearance::kBrandFontSize));
    // The style comes last, after size and font. An unknown style value leaves the button with
    // only those defaults and an untouched styleId.
    applyStyle(style, *button);
    return button;
}

void KSRoundCornersButton::applyStyle(std::uint64_t style, platform::Button& button) {
    using platform::kControlStateDisabled;
    using platform::kControlStateHighlighted;
    using platform::kControlStateNormal;
    // The default case returns before setStyleId, so an unknown style changes neither the colours
    // nor the recorded id.
    switch (style) {
        case KSButtonStylePrimary:
            button.setTitleColor(Color::white(1), kControlStateNormal);
            button.setTitleColor(Color::white(1, 0.6), kControlStateDisabled);
            button.setBackgroundImage(ks_imageFromColor(Color::rgb(23, 129, 227)), kControlStateNormal);
            button.setBackgroundImage(ks_imageFromColor(Color{0.031, 0.318, 0.855, 1}), kControlStateHighlighted);
            button.setBackgroundImage(ks_imageFromColor(Color{0.09, 0.506, 0.89, 0.4}), kControlStateDisabled);
            break;
        case KSButtonStyleSecondary:
            button.setTitleColor(Color::white(0.2), kControlStateNormal);
            button.setTitleColor(Color{0, 0, 0, 0.4}, kControlStateDisabled);
            button.setBackgroundImage(ks_imageFromColor(Color::rgb(207, 213, 217)), kControlStateNormal);
            button.setBackgroundImage(ks_imageFromColor(Color{0.694, 0.725, 0.745, 1}), kControlStateHighlighted);
            button.setBackgroundImage(ks_imageFromColor(Color{0.812, 0.835, 0.851, 0.4}), kControlStateDisabled);
            break;
        // Destructive sets no disabled title colour or background. A disabled destructive button
        // keeps whatever was set for that state before, such as a style applied earlier.
        case KSButtonStyleDestructive:
            button.setTitleColor(Color::white(1), kControlStateNormal);
            button.setBackgroundImage(ks_imageFromColor(Color::rgb(221, 17, 34)), kControlStateNormal);
            button.setBackgroundImage(ks_imageFromColor(Color::rgb(197, 0, 16)), kControlStateHighlighted);
            break;
        default:
            return;
    }
    // Only the three known styles reach this line.
    button.setStyleId(static_cast<std::int64_t>(style));
}

void KSRoundCornersButton::setCornerRadius(double radius) {
    // The upper limit is half the smaller side. For example, 48 x 30 bounds give 15, so a
    // requested radius of 20 becomes 15. The max with 0 keeps std::clamp's upper bound from
    // falling below its lower bound when the bounds are negative.
    const double half = std::min(bounds().width(), bounds().height()) / 2;
    cornerRadius_ = std::clamp(radius, 0.0, std::max(0.0, half));
    updateCornersRadius();
}

void KSRoundCornersButton::updateCornersRadius() {
    // This calls the base view's radius setter, not this class's clamping setter. Clipping makes
    // the background image follow the rounded corners.
    platform::View::setCornerRadius(cornerRadius_);
    setClipsToBounds(true);
}

// --- image and title indent ---

void KSCustomImageTitleIndentButton::setImageTitleIndent(double indent) {
    // A negative indent becomes 0. The title's left inset shifts it right by the indent, and the
    // matching negative right inset keeps its width. The content's right inset lets sizeToFit grow
    // the button by the same amount. For example, an indent of 8 moves the title 8 right and
    // widens the button by 8.
    imageTitleIndent_ = std::max(0.0, indent);
    auto title = titleEdgeInsets();
    title.left = imageTitleIndent_;
    title.right = -imageTitleIndent_;
    setTitleEdgeInsets(title);
    auto content = contentEdgeInsets();
    content.right = imageTitleIndent_;
    setContentEdgeInsets(content);
    sizeToFit();
}

KSInfoButton::KSInfoButton(platform::ButtonType type) : KSCustomImageTitleIndentButton(type) {
    titleLabel()->setNumberOfLines(0);
}

void KSInfoButton::layoutSubviews() {
    KSCustomImageTitleIndentButton::layoutSubviews();
    const auto label = titleLabel();
    const double width = label->frame().size.width;
    // This early return ends the loop. The first pass sets the wrapping width and lays out again,
    // so the next pass finds the width equal and stops here.
    if (label->preferredMaxLayoutWidth() == width) return;
    label->setPreferredMaxLayoutWidth(width);
    // The second layout lets the label reflow its lines at the wrapping width just set.
    KSCustomImageTitleIndentButton::layoutSubviews();
    // The title's height follows its new width: whatever lays the button out measures it again.
    invalidateIntrinsicContentSize();
}

platform::Size KSInfoButton::intrinsicContentSize() const {
    // The width comes from the platform fit, while the height is computed below. For example,
    // image 24, label 40, title insets 0, image insets 2 + 2 and content insets 4 + 4 give 40 + 4
    // + 16 = 60, so the height is 60.
    const auto fit = sizeThatFits(frame().size);
    const double imageHeight = currentImage() ? currentImage()->size().height : 0;
    const auto t = titleEdgeInsets();
    const auto i = imageEdgeInsets();
    const auto c = contentEdgeInsets();
    const double titleHeight =
        titleLabel()->intrinsicContentSize().height + t.top + t.bottom + i.top + i.bottom + 2 * (c.top + c.bottom);
    return platform::Size{fit.width, std::max(imageHeight, titleHeight)};
}

// --- radio ---

KSRadioButton::KSRadioButton() : platform::Button(platform::ButtonType::Custom) {
    using namespace platform;
    setImage(KSImage::imageNamed("unselectedRadio"), kControlStateNormal);
    setImage(KSImage::imageNamed("unselectedHighlightedRadio"), kControlStateHighlighted);
    setImage(KSImage::imageNamed("selectedRadio"), kControlStateSelected);
    // The combined selected-and-highlighted state gets its own image, so a pressed selected radio
    // does not fall back to the plain selected image.
    setImage(KSImage::imageNamed("selectedHighlightedRadio"), kControlStateSelected | kControlStateHighlighted);
}

// --- bar button item ---

std::shared_ptr<KSBarButtonItem> KSBarButtonItem::make() { return std::make_shared<KSBarButtonItem>(); }

std::shared_ptr<KSBarButtonItem> KSBarButtonItem::makeBack(std::function<void()> action) {
    auto back = make();
    back->setAccessibilityIdentifier("backBarButtonItem");
    // The wrapper ignores the item argument and tolerates an empty action, so a Back item made
    // without one does nothing when tapped.
    back->setAction([action = std::move(action)](platform::BarButtonItem&) {
        if (action) action();
    });
    return back;
}

KSBarButtonItem::KSBarButtonItem()
    : button_(std::make_shared<KSCustomImageTitleIndentButton>(platform::ButtonType::System)) {
    // The action points back at the item; the item's destructor removes it, so a button that outlives
    // its item does nothing when tapped.
    button_->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { onButtonDidPress(); });
    button_->setTitleFont(KSAppearance::brandFont(KSAppearance::kBrandFontSize));
    // The hosted button becomes the item's custom view, so the bar shows and taps that button.
    setCustomView(button_);
}

// The button's only action captures this item's pointer, and removing it here keeps a later tap
// from reaching a destroyed item.
KSBarButtonItem::~KSBarButtonItem() { button_->removeAllActions(); }

void KSBarButtonItem::onButtonDidPress() {
    // The action is held locally before it is called, so it stays valid even if the item's action
    // is replaced during the call.
    auto action = this->action();
    if (action) action(*this);
}

void KSBarButtonItem::setButtonTitle(std::optional<std::string> title) {
    // The stored copy is what title() and buttonTitle() answer. sizeToFit after each change gives
    // the bar the button's new size.
    buttonTitle_ = title;
    button_->setTitle(std::move(title), platform::kControlStateNormal);
    button_->sizeToFit();
}

void KSBarButtonItem::setButtonDisabledTitle(std::optional<std::string> title) {
    // Like setButtonTitle, but for the disabled state. It is answered by buttonDisabledTitle().
    buttonDisabledTitle_ = title;
    button_->setTitle(std::move(title), platform::kControlStateDisabled);
    button_->sizeToFit();
}

void KSBarButtonItem::setButtonImage(std::shared_ptr<platform::Image> image) {
    // Stored for image() and buttonImage(). The button shows it in the normal state.
    buttonImage_ = image;
    button_->setImage(std::move(image), platform::kControlStateNormal);
    button_->sizeToFit();
}

void KSBarButtonItem::setButtonDisabledImage(std::shared_ptr<platform::Image> image) {
    buttonDisabledImage_ = image;
    button_->setImage(std::move(image), platform::kControlStateDisabled);
    button_->sizeToFit();
}

void KSBarButtonItem::setTitleFont(platform::Font font) {
    // The font is not stored on the item: titleFont() reads it back from the button.
    button_->setTitleFont(std::move(font));
    button_->sizeToFit();
}

}  // namespace kestrune
