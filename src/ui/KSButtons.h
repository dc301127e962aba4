#pragma once
// The framework's own buttons: round-corner buttons in three styles (primary, secondary, destructive), their
// variants that highlight at once inside scrolling content, a button with a gap between image and title, a
// multi-line info button, a radio button, and a bar button item that hosts such a button.
//
//   auto next = KSRoundCornersButton::makeButtonWithStyle(KSButtonStylePrimary);   // 48 x 48, radius 5
//   next->setTitle("Next", platform::kControlStateNormal);
//   KSRoundCornersButton::applyStyle(KSButtonStyleSecondary, *storyboardButton);
//   auto done = KSBarButtonItem::make();  done->setTitle("Done");  done->setAction(...);
//
// Style table (title colour, background for normal / highlighted / disabled):
//   0 primary:     white / white 0.6 alpha;           23,129,227 / 0.031,0.318,0.855 / 0.09,0.506,0.89 at 0.4
//   1 secondary:   grey 0.2 / black at 0.4;           207,213,217 / 0.694,0.725,0.745 / 0.812,0.835,0.851 at 0.4
//   2 destructive: white / (none);                    221,17,34 / 197,0,16 / (none)
// A styled button carries its style in styleId(); any other style value changes nothing.
//
// Traps:
// - The corner radius is clamped to half the smaller side of the button's bounds at the time it is set.
// - KSBarButtonItem's tap goes to its button; the item's action runs only when one is set.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

namespace kestrune {

enum KSButtonStyle : std::uint64_t {
    KSButtonStylePrimary = 0,
    KSButtonStyleSecondary = 1,
    KSButtonStyleDestructive = 2,
};

class KSRoundCornersButton : public platform::Button {
public:
    using platform::Button::Button;

    /// A custom button of 48 x 48 pt, radius 5 pt, the brand font at 18 pt, in `style`.
    static std::shared_ptr<KSRoundCornersButton> makeButtonWithStyle(std::uint64_t style);
    /// Title colours and background images of the style table for normal, highlighted and disabled.
    static void applyStyle(std::uint64_t style, platform::Button& button);
    void applyStyle(std::uint64_t style) { applyStyle(style, *this); }

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

private:
    void updateCornersRadius();
    double cornerRadius_ = 0;
};

/// Shared by the embedded buttons and KSEmbeddedControl: highlight as soon as a finger lands.
template <typename Base>
class KSHighlightsAtOnce : public Base {
public:
    using Base::Base;
    void touchesBegan() { this->setHighlighted(true); }
    void touchesEnded() { this->setHighlighted(false); }
    void touchesCancelled() { this->setHighlighted(false); }
};

class KSEmbeddedRoundCornersButton : public KSHighlightsAtOnce<KSRoundCornersButton> {
public:
    using KSHighlightsAtOnce<KSRoundCornersButton>::KSHighlightsAtOnce;
};

class KSCustomImageTitleIndentButton : public platform::Button {
public:
    using platform::Button::Button;
    double imageTitleIndent() const { return imageTitleIndent_; }
    /// Clamped to at least 0; moves the title right by the indent and grows the button by it.
    void setImageTitleIndent(double indent);

private:
    double imageTitleIndent_ = 0;
};

/// A multi-line title next to an info image.
///
/// Its title label takes as many lines as the title needs. Each layout pass that reaches the button gives the
/// label its frame and, when the label's wrapping width is not that frame's width, sets it and lays out again,
/// so the title wraps at its real width; the enclosing layout then measures the button again. The layout
/// measures the button by intrinsicContentSize(): a long title is as high as the lines it wraps to.
///
///   auto info = std::make_shared<KSInfoButton>();
///   info->setFrame({24, 280, 327, 44});
///   info->setTitle("What does pairing mean and how long does it take?", platform::kControlStateNormal);
///   // in a scroll view's content: the next pass wraps the title at the label's width, two lines high
///
/// Trap: until a layout pass has reached it the title is measured on one line.
class KSInfoButton : public KSCustomImageTitleIndentButton {
public:
    explicit KSInfoButton(platform::ButtonType type = platform::ButtonType::Custom);
    /// After the platform's layout, wraps the title at the title label's width (see above).
    void layoutSubviews() override;
    /// Wide as the button's own fit; as high as the larger of the image and the title label's own height
    /// padded by the title and image insets and twice the content insets.
    platform::Size intrinsicContentSize() const;

protected:
    bool laysOutInEveryPass() const override { return true; }
    double fittingContentHeight(double) const override { return intrinsicContentSize().height; }
};

class KSEmbeddedInfoButton : public KSHighlightsAtOnce<KSInfoButton> {
public:
    using KSHighlightsAtOnce<KSInfoButton>::KSHighlightsAtOnce;
};

/// A radio button with the framework's four radio images.
class KSRadioButton : public platform::Button {
public:
    KSRadioButton();
};

/// A bar item whose custom view is a KSCustomImageTitleIndentButton in the brand font.
class KSBarButtonItem : public platform::BarButtonItem {
public:
    static std::shared_ptr<KSBarButtonItem> make();
    /// A screen's own Back item ("backBarButtonItem"), calling `action` when pressed; the title is the caller's.
    static std::shared_ptr<KSBarButtonItem> makeBack(std::function<void()> action);
    KSBarButtonItem();
    ~KSBarButtonItem() override;

    const std::shared_ptr<KSCustomImageTitleIndentButton>& button() const { return button_; }

    std::optional<std::string> title() const override { return buttonTitle_; }
    void setTitle(std::optional<std::string> title) override { setButtonTitle(std::move(title)); }
    std::shared_ptr<platform::Image> image() const override { return buttonImage_; }
    void setImage(std::shared_ptr<platform::Image> image) override { setButtonImage(std::move(image)); }
    bool isEnabled() const override { return button_->isEnabled(); }
    void setEnabled(bool enabled) override { button_->setEnabled(enabled); }

    std::optional<std::string> buttonTitle() const { return buttonTitle_; }
    void setButtonTitle(std::optional<std::string> title);
    std::optional<std::string> buttonDisabledTitle() const { return buttonDisabledTitle_; }
    void setButtonDisabledTitle(std::optional<std::string> title);
    std::shared_ptr<platform::Image> buttonImage() const { return buttonImage_; }
    void setButtonImage(std::shared_ptr<platform::Image> image);
    std::shared_ptr<platform::Image> buttonDisabledImage() const { return buttonDisabledImage_; }
    void setButtonDisabledImage(std::shared_ptr<platform::Image> image);
    platform::Font titleFont() const { return button_->titleFont(); }
    void setTitleFont(platform::Font font);
    double imageTitleIndent() const { return button_->imageTitleIndent(); }
    void setImageTitleIndent(double indent) { button_->setImageTitleIndent(indent); }

    /// What a tap on the button does: the item's action, when it has one.
    void onButtonDidPress();

private:
    std::shared_ptr<KSCustomImageTitleIndentButton> button_;
    std::optional<std::string> buttonTitle_;
    std::optional<std::string> buttonDisabledTitle_;
    std::shared_ptr<platform::Image> buttonImage_;
    std::shared_ptr<platform::Image> buttonDisabledImage_;
};

/// What one styled button shows and reports: title, style and the analytics action word.
class KSRoundCornersButtonDescriptor {
public:
    KSRoundCornersButtonDescriptor(std::string title, std::uint64_t style, std::string analyticsAction)
        : title_(std::move(title)), style_(style), analyticsAction_(std::move(analyticsAction)) {}
    const std::string& title() const { return title_; }
    std::uint64_t style() const { return style_; }
    const std::string& analyticsAction() const { return analyticsAction_; }

private:
    const std::string title_;
    const std::uint64_t style_;
    const std::string analyticsAction_;
};

}  // namespace kestrune
