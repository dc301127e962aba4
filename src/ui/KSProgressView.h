#pragma once
// A progress bar whose height can be set (the platform's bar has a fixed thin height) and whose ends can be
// rounded.
//
//   auto bar = std::make_shared<KSProgressView>(platform::Rect{0, 0, 280, 2});
//   bar->setHeight(8);               // bar->intrinsicContentSize().height == 8
//   bar->setRadius(4);
//
// Traps:
// - A height of 0 (the default) means the platform's own height: sizeThatFits answers it unchanged.
// - The radius is not clamped to the bar's height.
#include "platform/ui/ProgressView.h"

namespace kestrune {

class KSProgressView : public platform::ProgressView {
public:
    using platform::ProgressView::ProgressView;

    double height() const { return height_; }
    /// Stores the height and asks for a new layout (the intrinsic size changes).
    void setHeight(double height);
    double radius() const { return radius_; }
    /// Stores the radius, clips to the bounds and rounds the corners by it.
    void setRadius(double radius);

    /// The platform's size, with its height replaced by `height` when that is not 0.
    platform::Size sizeThatFits(platform::Size size) const override;
    platform::Size intrinsicContentSize() const { return sizeThatFits(frame().size); }

private:
    double height_ = 0;
    double radius_ = 0;
};

}  // namespace kestrune
