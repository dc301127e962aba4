/*
 * Makes one icon cell: a button in the content view shows the icon normally and a copy painted in
 * kSelectedColor when selected or highlighted. A button tap calls onCellDidPress, the cell's
 * selection is mirrored onto the button, and reuse clears both the selection and the callback.
 */
#include "flows/change_icon/KSDLIconCollectionViewCell.h"

#include "ui/KSImageHelpers.h"

namespace kestrune {

const platform::Color KSDLIconCollectionViewCell::kSelectedColor = platform::Color::rgb(23, 129, 227);

KSDLIconCollectionViewCell::KSDLIconCollectionViewCell()
    : platform::CollectionViewCell(kReuseIdentifier), deviceIconButton(std::make_shared<platform::Button>()) {
    contentView()->addSubview(deviceIconButton);
    // The button lives as long as the cell.
    deviceIconButton->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { onButtonDidPress(); });
}

void KSDLIconCollectionViewCell::setIconImage(const std::shared_ptr<platform::Image>& image) {
    deviceIconButton->setImage(image, platform::kControlStateNormal);
    // A null image leaves the selected and highlighted states without an image as well.
    auto painted = image ? ks_imagePaintedInColor(image, kSelectedColor) : nullptr;
    deviceIconButton->setImage(painted, platform::kControlStateSelected);
    deviceIconButton->setImage(painted, platform::kControlStateHighlighted);
}

void KSDLIconCollectionViewCell::setSelected(bool selected) {
    platform::CollectionViewCell::setSelected(selected);
    deviceIconButton->setSelected(selected);
}

void KSDLIconCollectionViewCell::prepareForReuse() {
    platform::CollectionViewCell::prepareForReuse();
    deviceIconButton->setSelected(false);
    // The callback is cleared so a reused cell cannot report its previous row.
    onCellDidPress = nullptr;
}

void KSDLIconCollectionViewCell::onButtonDidPress() {
    if (onCellDidPress) {
        // The copy keeps the callback alive even if it clears onCellDidPress while running.
        auto callback = onCellDidPress;
        callback();
    }
}

}  // namespace kestrune
