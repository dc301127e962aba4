#include "flows/change_icon/KSColoredCollectionReusableView.h"

#include "flows/change_icon/KSColoredSectionsCollectionViewFlowLayout.h"

namespace kestrune {

void KSColoredCollectionReusableView::applyLayoutAttributes(
    const platform::CollectionViewLayoutAttributes& attributes) {
    platform::CollectionReusableView::applyLayoutAttributes(attributes);
    const auto* colored = dynamic_cast<const KSColoredViewLayoutAttributes*>(&attributes);
    if (colored) setBackgroundColor(colored->color());
}

}  // namespace kestrune
