#pragma once
// A one-line text field with a delegate that may refuse changes, clearing and return.
//
//   auto field = std::make_shared<platform::TextField>();
//   field->setPlaceholder("Name");
//   field->setDelegate(screen);                                   // held weakly
//   field->addAction(platform::ControlEvent::EditingChanged, [](platform::Control& c) { ... });
//   field->userType("Living room");   // what the UI driver does: begin editing, ask, append, EditingChanged
//   field->userClear();               // asks textFieldShouldClear, then empties and sends EditingChanged
//   field->userReturn();              // asks textFieldShouldReturn; true sends EditingDidEndOnExit
//
// Traps: setText() is programmatic and sends nothing. Only one field is first responder at a time.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"

namespace platform {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    /// `location`/`length`: the byte range of the current text being replaced by `replacement`.
    virtual bool textFieldShouldChangeCharacters(TextField&, std::size_t location, std::size_t length,
                                                 const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
};

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public Control {
public:
    using Control::Control;
    ~TextField() override;

    std::string text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    std::optional<std::string> placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> p) { placeholder_ = std::move(p); }
    std::shared_ptr<const AttributedString> attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::shared_ptr<const AttributedString> p) {
        attributedPlaceholder_ = std::move(p);
        if (attributedPlaceholder_) placeholder_ = attributedPlaceholder_->string();
    }
    std::optional<Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> c) { textColor_ = c; }
    Font font() const { return font_; }
    void setFont(Font f) { font_ = std::move(f); }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) { secure_ = s; }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearMode_ = m; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& d) { delegate_ = d; }

    bool isFirstResponder() const;
    /// Asks textFieldShouldBeginEditing; answers whether the field is now first responder.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    static TextField* currentFirstResponder();

    // --- what a finger and the keyboard do (the UI driver calls these) ---
    bool userType(const std::string& text);
    bool userClear();
    bool userReturn();

private:
    std::string text_;
    std::optional<std::string> placeholder_;
    std::shared_ptr<const AttributedString> attributedPlaceholder_;
    std::optional<Color> textColor_;
    Font font_ = Font::system(17);
    bool secure_ = false;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace platform
