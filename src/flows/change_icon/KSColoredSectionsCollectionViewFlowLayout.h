#pragma once
// The flow layout of the icon grids: items in rows left to right, and behind each section a white band with
// separator lines above its first and below its last row. Every item moves down by 24 pt plus 48 pt per
// section before it, and each section with items adds 48 pt to the content height.
//
//   KSColoredSectionsCollectionViewFlowLayout layout;
//   layout.itemSize = {60, 60};
//   layout.sectionInset = {16, 16, 16, 16};
//   layout.prepare({375, 0}, {27});                        // collection width, items per section
//   for (const auto& a : layout.layoutAttributesForElementsInRect(visible)) { ... cells, then decorations ... }
//
// Decoration kinds: "KSSectionBackground" (white, z - 2), "KSSectionTopSeparator" and "KSSectionBottomSeparator"
// (white 214/255, 1 pt, z - 1).
//
// Trap: the headless toolkit has no layout pass of its own; the grid screen asks this class for frames.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/TableView.h"

namespace kestrune {

/// Layout attributes of one cell or decoration; decorations carry their colour.
struct KSColoredViewLayoutAttributes {
    enum class Category { Cell, Decoration };
    Category category = Category::Cell;
    std::string kind;  // decorations only
    platform::IndexPath indexPath;
    platform::Rect frame;
    std::int64_t zIndex = 0;
    std::optional<platform::Color> color;
};

class KSColoredSectionsCollectionViewFlowLayout {
public:
    static constexpr const char* kSectionBackground = "KSSectionBackground";
    static constexpr const char* kSectionTopSeparator = "KSSectionTopSeparator";
    static constexpr const char* kSectionBottomSeparator = "KSSectionBottomSeparator";
    static constexpr double kSectionPadding = 24;

    platform::Size itemSize{60, 60};
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;
    platform::EdgeInsets sectionInset{};

    /// Lays the items out for a collection of `width` with `itemsPerSection`.
    void prepare(double width, std::vector<std::int64_t> itemsPerSection);

    /// Moves an attribute down by section index x 48 + 24.
    static void correctPositionForLayoutAttributes(KSColoredViewLayoutAttributes& attributes);
    platform::Size collectionViewContentSize() const;
    /// Cells (corrected) followed by their decorations; empty without items.
    std::vector<KSColoredViewLayoutAttributes> layoutAttributesForElementsInRect(const platform::Rect& rect) const;
    std::optional<KSColoredViewLayoutAttributes> layoutAttributesForDecorationViewOfKind(
        const std::string& kind, const platform::IndexPath& indexPath) const;

private:
    /// The base (uncorrected) attributes of an item.
    std::optional<KSColoredViewLayoutAttributes> baseAttributes(const platform::IndexPath& indexPath) const;
    double width_ = 0;
    std::vector<std::int64_t> items_;
    std::vector<KSColoredViewLayoutAttributes> base_;
    double baseHeight_ = 0;
};

}  // namespace kestrune
