#include "flows/change_icon/KSColoredSectionsCollectionViewFlowLayout.h"

#include <algorithm>

namespace kestrune {

namespace {
constexpr double kSectionExtra = 2 * KSColoredSectionsCollectionViewFlowLayout::kSectionPadding;
const platform::Color kSeparatorColor{214.0 / 255.0, 214.0 / 255.0, 214.0 / 255.0, 1.0};
}  // namespace

void KSColoredSectionsCollectionViewFlowLayout::prepare(double width, std::vector<std::int64_t> itemsPerSection) {
    width_ = width;
    items_ = std::move(itemsPerSection);
    base_.clear();
    double y = 0;
    const double usable = std::max(itemSize.width, width - sectionInset.left - sectionInset.right);
    const auto perRow = std::max<std::int64_t>(
        1, static_cast<std::int64_t>((usable + minimumInteritemSpacing) / (itemSize.width + minimumInteritemSpacing)));
    for (std::size_t section = 0; section < items_.size(); ++section) {
        y += sectionInset.top;
        const auto count = items_[section];
        for (std::int64_t item = 0; item < count; ++item) {
            const auto row = item / perRow;
            const auto column = item % perRow;
            KSColoredViewLayoutAttributes attributes;
            attributes.indexPath = platform::IndexPath::forItem(item, static_cast<std::int64_t>(section));
            attributes.frame = platform::Rect{sectionInset.left + column * (itemSize.width + minimumInteritemSpacing),
                                              y + row * (itemSize.height + minimumLineSpacing), itemSize.width,
                                              itemSize.height};
            base_.push_back(attributes);
        }
        if (count > 0) {
            const auto rows = (count + perRow - 1) / perRow;
            y += rows * itemSize.height + (rows - 1) * minimumLineSpacing;
        }
        y += sectionInset.bottom;
    }
    baseHeight_ = y;
}

void KSColoredSectionsCollectionViewFlowLayout::correctPositionForLayoutAttributes(KSColoredViewLayoutAttributes& attributes) {
    attributes.frame.origin.y += static_cast<double>(attributes.indexPath.section) * kSectionExtra + kSectionPadding;
}

platform::Size KSColoredSectionsCollectionViewFlowLayout::collectionViewContentSize() const {
    double height = baseHeight_;
    for (auto count : items_) height += count > 0 ? kSectionExtra : 0;
    return platform::Size{width_, height};
}

std::optional<KSColoredViewLayoutAttributes> KSColoredSectionsCollectionViewFlowLayout::baseAttributes(
    const platform::IndexPath& indexPath) const {
    for (const auto& attributes : base_)
        if (attributes.indexPath == indexPath) return attributes;
    return std::nullopt;
}

std::vector<KSColoredViewLayoutAttributes> KSColoredSectionsCollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const platform::Rect&) const {
    std::vector<KSColoredViewLayoutAttributes> cells, decorations;
    for (auto attributes : base_) {
        const auto section = static_cast<std::size_t>(attributes.indexPath.section);
        if (section >= items_.size() || items_[section] == 0) continue;
        correctPositionForLayoutAttributes(attributes);
        const auto add = [&](const char* kind) {
            if (auto d = layoutAttributesForDecorationViewOfKind(kind, attributes.indexPath)) decorations.push_back(*d);
        };
        if (attributes.indexPath.item() == 0) add(kSectionTopSeparator);
        if (attributes.frame.origin.x == sectionInset.left) add(kSectionBackground);
        if (attributes.indexPath.item() == items_[section] - 1) add(kSectionBottomSeparator);
        cells.push_back(attributes);
    }
    cells.insert(cells.end(), decorations.begin(), decorations.end());
    return cells;
}

std::optional<KSColoredViewLayoutAttributes> KSColoredSectionsCollectionViewFlowLayout::layoutAttributesForDecorationViewOfKind(
    const std::string& kind, const platform::IndexPath& indexPath) const {
    auto item = baseAttributes(indexPath);
    if (!item) return std::nullopt;
    correctPositionForLayoutAttributes(*item);
    KSColoredViewLayoutAttributes decoration;
    decoration.category = KSColoredViewLayoutAttributes::Category::Decoration;
    decoration.kind = kind;
    decoration.indexPath = indexPath;
    const double width = collectionViewContentSize().width;
    const auto& frame = item->frame;
    if (kind == kSectionBackground) {
        decoration.color = platform::Color{1, 1, 1, 1};
        decoration.frame = platform::Rect{0, frame.origin.y - kSectionPadding, width, frame.size.height + kSectionExtra};
        decoration.zIndex = item->zIndex - 2;
    } else if (kind == kSectionTopSeparator) {
        decoration.color = kSeparatorColor;
        decoration.frame = platform::Rect{0, frame.origin.y - kSectionPadding, width, 1};
        decoration.zIndex = item->zIndex - 1;
    } else if (kind == kSectionBottomSeparator) {
        decoration.color = kSeparatorColor;
        decoration.frame = platform::Rect{0, frame.origin.y + frame.size.height + kSectionPadding - 1, width, 1};
        decoration.zIndex = item->zIndex - 1;
    } else {
        return std::nullopt;
    }
    return decoration;
}

}  // namespace kestrune
