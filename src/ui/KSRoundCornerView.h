#pragma once
// A view with rounded corners: the radius lives in the view itself (its layer on the platform), never
// below 0, and the content is clipped to the rounded bounds.
//
//   auto card = std::make_shared<KSRoundCornerView>(platform::Rect{0, 0, 300, 120});
//   card->setCornerRadius(8);        // card->cornerRadius() == 8, card->clipsToBounds()
//
// Trap: the clamp and the clipping happen only through this class's setCornerRadius; setting the radius
// through a plain platform::View reference bypasses both.
#include "platform/ui/View.h"

namespace kestrune {

class KSRoundCornerView : public platform::View {
public:
    using platform::View::View;

    /// Clips to the bounds and keeps the radius clamped to at least 0.
    void setCornerRadius(double radius);
    double cornerRadius() const { return platform::View::cornerRadius(); }
};

}  // namespace kestrune
