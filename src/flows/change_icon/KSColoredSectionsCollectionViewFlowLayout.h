#pragma once
// The flow layout of the icon grids: items in rows left to right, and behind each section a white band with
// separator lines above its first and below its last row. Every item moves down by 24 pt plus 48 pt per
// section before it, and each section with items adds 48 pt to the content height.
//
//   auto layout = std::make_shared<KSColoredSectionsCollectionViewFlowLayout>(settings);  // a scene's layout
//   collection->setCollectionViewLayout(layout);   // the bands and lines show behind the icons
//
// Decoration kinds: "KSSectionBackground" (white, z - 2, one for each row's first item: together they cover
// the section), "KSSectionTopSeparator" and "KSSectionBottomSeparator" (white 214/255, 1 pt, z - 1). Both
// initialisers register KSColoredCollectionReusableView for the three kinds; decorations carry their colour in
// KSColoredViewLayoutAttributes, which the reusable view paints.
//
// Trap: the decorations span the content width, which is this layout's, not the collection's frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewLayout.h"

namespace kestrune {

/// Layout attributes that carry a colour: the decorations' background.
class KSColoredViewLayoutAttributes : public platform::CollectionViewLayoutAttributes {
public:
    using platform::CollectionViewLayoutAttributes::CollectionViewLayoutAttributes;
    static std::shared_ptr<KSColoredViewLayoutAttributes> forDecorationView(const std::string& kind,
                                                                            const platform::IndexPath& indexPath) {
        return std::make_shared<KSColoredViewLayoutAttributes>(platform::CollectionElementCategory::DecorationView,
                                                               kind, indexPath);
    }
    std::shared_ptr<platform::CollectionViewLayoutAttributes> copy() const override {
        return std::make_shared<KSColoredViewLayoutAttributes>(*this);
    }

    const std::optional<platform::Color>& color() const { return color_; }
    void setColor(std::optional<platform::Color> color) { color_ = color; }

private:
    std::optional<platform::Color> color_;
};

class KSColoredSectionsCollectionViewFlowLayout : public platform::CollectionViewFlowLayout {
public:
    static constexpr const char* kSectionBackground = "KSSectionBackground";
    static constexpr const char* kSectionTopSeparator = "KSSectionTopSeparator";
    static constexpr const char* kSectionBottomSeparator = "KSSectionBottomSeparator";
    static constexpr double kSectionPadding = 24;

    KSColoredSectionsCollectionViewFlowLayout();
    /// The layout of a scene, from its layout file's settings.
    explicit KSColoredSectionsCollectionViewFlowLayout(const Settings& settings);

    /// Moves an attribute down by section index x 48 + 24.
    static void correctPositionForLayoutAttributes(platform::CollectionViewLayoutAttributes& attributes);
    /// The base size, 48 pt higher for every section with at least one item.
    platform::Size collectionViewContentSize() const override;
    /// Copies of the base cells (corrected) followed by their decorations; empty without items.
    std::vector<std::shared_ptr<platform::CollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        const platform::Rect& rect) const override;
    /// The decoration of `elementKind` for the item at `indexPath`; none for another kind or an unknown item.
    std::shared_ptr<platform::CollectionViewLayoutAttributes> layoutAttributesForDecorationViewOfKind(
        const std::string& elementKind, const platform::IndexPath& indexPath) const override;

private:
    void registerDecorationViews();
};

}  // namespace kestrune
