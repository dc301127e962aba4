#pragma once
// A circular view (or a pill, when it is not square): at each layout its corner radius becomes half of the
// smaller side of its bounds, with its border width and colour, and its content clipped to the shape.
//
//   auto badge = std::make_shared<KSRoundView>(platform::Rect{0, 0, 40, 20});
//   badge->setBorderWidth(1);
//   badge->setBorderColor(platform::Color::white(0.8));   // badge->cornerRadius() == 10
//
// Traps:
// - The shape follows the bounds only at layout (layoutSubviews) or when the border changes; a frame set
//   later keeps the old radius until the next layout pass.
// - The headless toolkit draws no borders: width and colour are kept here for whoever renders the view.
#include <optional>

#include "platform/ui/View.h"

namespace kestrune {

class KSRoundView : public platform::View {
public:
    using platform::View::View;

    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    std::optional<platform::Color> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<platform::Color> color);

    void layoutSubviews() override { applyShape(); }
    /// Radius from the current bounds, border, clipping.
    void applyShape();

private:
    double borderWidth_ = 0;
    std::optional<platform::Color> borderColor_;
};

}  // namespace kestrune
