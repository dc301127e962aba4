#pragma once
// A button with per-state titles, title colours, images and background images, a style id for the
// framework's button styles, and touch-up-inside actions.
//
//   auto button = std::make_shared<platform::Button>();
//   button->setTitle("Continue", platform::kControlStateNormal);
//   button->setTitle("Wait", platform::kControlStateDisabled);
//   button->addAction(platform::ControlEvent::TouchUpInside, [](platform::Control&) { ... });
//   button->setEnabled(false);
//   button->currentTitle();              // "Wait"
//
// Per-state lookup: the exact state's value, else (for a selected state) the Selected value, else Normal.
// A new title or title font changes what the button measures: the enclosing scroll view lays out again.
// A state with an attributed title and no plain title answers the attributed title's string as its title, so
// readers of titles see what the button shows.
// userTap() (what the UI driver calls) highlights, sends TouchDown and TouchUpInside, and clears the
// highlight; a disabled or hidden button ignores it.
//
// The title label: titleLabel() is the label the title shows in (the current title in the title font; its
// number of lines and preferred wrapping width are the caller's), and a layout pass gives it its frame, the
// button's bounds less the content insets, the image and the title insets. It is the button's own but not one
// of its subviews: the UI driver and the renderer read the title from the button.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace platform {

enum class ButtonType { Custom, System };

class Button : public Control {
public:
    /// The style id no style was applied with.
    static constexpr std::int64_t kNoStyle = -1;

    Button() = default;
    explicit Button(ButtonType type) : type_(type) {}
    static std::shared_ptr<Button> make(ButtonType type = ButtonType::Custom) { return std::make_shared<Button>(type); }

    ButtonType buttonType() const { return type_; }

    virtual void setTitle(std::optional<std::string> title, ControlState state);
    std::optional<std::string> titleForState(ControlState state) const {
        if (auto title = lookup(titles_, state)) return title;
        if (auto attributed = attributedTitleForState(state)) return attributed->string();
        return std::nullopt;
    }
    void setAttributedTitle(std::shared_ptr<const AttributedString> title, ControlState state) {
        set(attributedTitles_, state, std::move(title));
        invalidateIntrinsicContentSize();
    }
    std::shared_ptr<const AttributedString> attributedTitleForState(ControlState state) const {
        return lookup(attributedTitles_, state).value_or(nullptr);
    }
    std::optional<std::string> currentTitle() const { return titleForState(this->state()); }
    void setTitleColor(std::optional<Color> color, ControlState state) { set(titleColors_, state, color); }
    std::optional<Color> titleColorForState(ControlState state) const { return lookup(titleColors_, state); }
    void setImage(std::shared_ptr<Image> image, ControlState state) { set(images_, state, image); }
    std::shared_ptr<Image> imageForState(ControlState state) const { return lookup(images_, state).value_or(nullptr); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    void setBackgroundImage(std::shared_ptr<Image> image, ControlState state) { set(backgrounds_, state, image); }
    std::shared_ptr<Image> backgroundImageForState(ControlState state) const {
        return lookup(backgrounds_, state).value_or(nullptr);
    }

    Font titleFont() const { return titleFont_; }
    void setTitleFont(Font font) {
        titleFont_ = std::move(font);
        invalidateIntrinsicContentSize();
    }
    std::int64_t styleId() const { return styleId_; }
    void setStyleId(std::int64_t style) { styleId_ = style; }
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets i) { contentInsets_ = i; }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets i) { titleInsets_ = i; }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets i) { imageInsets_ = i; }
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> c) { tintColor_ = c; }
    Size sizeThatFits(Size size) const override;
    /// The label of the title, showing the current title in the title font.
    std::shared_ptr<Label> titleLabel() const;
    /// Gives the title label its frame.
    void layoutSubviews() override;

    /// A finger taps the button. Answers false when disabled or hidden.
    bool userTap();

protected:
    /// sizeThatFits's height.
    double fittingContentHeight(double width) const override { return sizeThatFits(Size{width, 0}).height; }

private:
    template <typename T>
    static void set(std::map<ControlState, T>& map, ControlState state, std::optional<T> value) {
        if (value) map[state] = *value; else map.erase(state);
    }
    template <typename T>
    static void set(std::map<ControlState, std::shared_ptr<T>>& map, ControlState state, std::shared_ptr<T> value) {
        if (value) map[state] = std::move(value); else map.erase(state);
    }
    template <typename T>
    static std::optional<T> lookup(const std::map<ControlState, T>& map, ControlState state) {
        if (auto it = map.find(state); it != map.end()) return it->second;
        if (state & kControlStateSelected) {
            if (auto it = map.find(kControlStateSelected); it != map.end()) return it->second;
        }
        if (auto it = map.find(kControlStateNormal); it != map.end()) return it->second;
        return std::nullopt;
    }

    ButtonType type_ = ButtonType::Custom;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, std::shared_ptr<const AttributedString>> attributedTitles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, std::shared_ptr<Image>> images_;
    std::map<ControlState, std::shared_ptr<Image>> backgrounds_;
    Font titleFont_ = Font::system(17);
    std::int64_t styleId_ = kNoStyle;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    std::optional<Color> tintColor_;
    const std::shared_ptr<Label> titleLabel_ = std::make_shared<Label>();
};

}  // namespace platform
