#include "ui/KSRoundCornerView.h"

#include <algorithm>

namespace kestrune {

void KSRoundCornerView::setCornerRadius(double radius) {
    setClipsToBounds(true);
    platform::View::setCornerRadius(std::max(0.0, radius));
}

}  // namespace kestrune
