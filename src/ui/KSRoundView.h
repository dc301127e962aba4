#pragma once
// A circular view (or a pill, when it is not square): at each layout its corner radius becomes half of the
// smaller side of its bounds, its layer border takes the view's border width and colour, and its content is
// clipped to the shape.
//
//   auto badge = std::make_shared<KSRoundView>(platform::Rect{0, 0, 40, 20});
//   badge->setBorderWidth(1);
//   badge->setBorderColor(platform::Color::white(0.8));   // badge->cornerRadius() == 10
//                                                         // badge->layerBorderWidth() == 1
//
// Traps:
// - The shape follows the bounds only at layout (layoutSubviews) or when the border changes; a frame set
//   later keeps the old radius until the next layout pass.
// - borderWidth()/borderColor() are the view's own values; the layer border set directly (setLayerBorderWidth)
//   lasts only until the next layout or border change puts the view's values back.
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
    /// Radius from the current bounds, the layer border from borderWidth/borderColor, clipping.
    void applyShape();

private:
    double borderWidth_ = 0;
    std::optional<platform::Color> borderColor_;
};

}  // namespace kestrune
