#include "ui/KSRoundView.h"

#include <algorithm>

namespace kestrune {

void KSRoundView::setBorderWidth(double width) {
    borderWidth_ = width;
    applyShape();
}

void KSRoundView::setBorderColor(std::optional<platform::Color> color) {
    borderColor_ = color;
    applyShape();
}

void KSRoundView::applyShape() {
    const auto size = bounds().size;
    setCornerRadius(std::min(size.width, size.height) / 2);
    setLayerBorderWidth(borderWidth_);
    setLayerBorderColor(borderColor_);
    setClipsToBounds(true);
}

}  // namespace kestrune
