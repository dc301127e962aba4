#pragma once
// A text label. Setting attributed text also sets the plain text to its string; setting plain text drops the
// attributed text, as on the platform. displayedText() is what the renderer and the UI driver read.
// Nothing is measured: a character is half the font size wide, a line 1.2 times the font size high.
//
//   auto label = std::make_shared<platform::Label>();
//   label->setText("Connected");
//   label->setAttributedText(html);     // the attributed text wins: displayedText() is its string
//   label->setNumberOfLines(0);         // 0: as many lines as needed
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/View.h"

namespace platform {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

class Label : public View {
public:
    using View::View;

    std::optional<std::string> text() const { return text_; }
    void setText(std::optional<std::string> text) {
        text_ = std::move(text);
        attributedText_.reset();
        invalidateIntrinsicContentSize();
    }
    std::shared_ptr<const AttributedString> attributedText() const { return attributedText_; }
    void setAttributedText(std::shared_ptr<const AttributedString> text) {
        attributedText_ = std::move(text);
        if (attributedText_) text_ = attributedText_->string();
        invalidateIntrinsicContentSize();
    }
    void setAttributedText(const AttributedString& text) {
        setAttributedText(std::make_shared<const AttributedString>(text));
    }
    /// The attributed string when there is one, else the text, else "".
    std::string displayedText() const {
        if (attributedText_) return attributedText_->string();
        return text_.value_or("");
    }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n) {
        numberOfLines_ = n;
        invalidateIntrinsicContentSize();
    }
    Font font() const { return font_; }
    void setFont(Font font) {
        font_ = std::move(font);
        invalidateIntrinsicContentSize();
    }
    std::optional<Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    /// The width at which a label of several lines (numberOfLines 0 or above 1) wraps when it measures itself;
    /// 0 (the start value): no wrapping, each paragraph on one line.
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double w) {
        if (w == preferredMaxLayoutWidth_) return;
        preferredMaxLayoutWidth_ = w;
        invalidateIntrinsicContentSize();
    }
    /// The size the text takes by itself: its longest line wide, its lines high (wrapped at
    /// preferredMaxLayoutWidth() as above, at most numberOfLines()); zero without text.
    Size intrinsicContentSize() const;

protected:
    /// Nothing is measured: lines of about half the font size per character, 1.2 times the font size high,
    /// each paragraph on its own lines, at most numberOfLines() (0: no limit).
    double fittingContentHeight(double width) const override;

private:
    std::optional<std::string> text_;
    std::shared_ptr<const AttributedString> attributedText_;
    int numberOfLines_ = 1;
    Font font_ = Font::system(17);
    std::optional<Color> textColor_;
    TextAlignment alignment_ = TextAlignment::Natural;
    double preferredMaxLayoutWidth_ = 0;
};

}  // namespace platform
