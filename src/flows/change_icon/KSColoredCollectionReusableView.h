#pragma once
// The view of the icon grids' decorations (section band, separator lines): painted in the colour its layout
// attributes carry.
//
//   layout->registerClass([] { return std::make_shared<KSColoredCollectionReusableView>(); }, kind);
//   view->applyLayoutAttributes(attributes);   // frame as usual, then the background from the colour
//
// Attributes of another class leave the background as it is; coloured ones without a colour clear it.
#include "platform/ui/CollectionViewLayout.h"

namespace kestrune {

class KSColoredCollectionReusableView : public platform::CollectionReusableView {
public:
    using platform::CollectionReusableView::CollectionReusableView;
    void applyLayoutAttributes(const platform::CollectionViewLayoutAttributes& attributes) override;
};

}  // namespace kestrune
