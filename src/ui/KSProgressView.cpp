#include "ui/KSProgressView.h"

namespace kestrune {

void KSProgressView::setHeight(double height) {
    height_ = height;
    setNeedsLayout();
}

void KSProgressView::setRadius(double radius) {
    radius_ = radius;
    setClipsToBounds(true);
    setCornerRadius(radius);
}

platform::Size KSProgressView::sizeThatFits(platform::Size size) const {
    auto fit = platform::ProgressView::sizeThatFits(size);
    if (height_ != 0) fit.height = height_;
    return fit;
}

}  // namespace kestrune
