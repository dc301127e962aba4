#pragma once
// One icon of the icon grids ("deviceIcon"): a button with the icon, painted blue when selected or highlighted.
//
//   cell->setIconImage(cache.iconForDeviceTypeWithIndex(3));
//   cell->onCellDidPress = [weakScreen, row] { ... };
#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"

namespace kestrune {

class KSDLIconCollectionViewCell : public platform::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "deviceIcon";
    static const platform::Color kSelectedColor;

    KSDLIconCollectionViewCell();
    void setIconImage(const std::shared_ptr<platform::Image>& image);
    void setSelected(bool selected) override;
    void prepareForReuse() override;
    void onButtonDidPress();

    std::function<void()> onCellDidPress;
    std::shared_ptr<platform::Button> deviceIconButton;
};

}  // namespace kestrune
