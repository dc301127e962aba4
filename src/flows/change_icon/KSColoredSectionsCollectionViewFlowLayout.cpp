#include "flows/change_icon/KSColoredSectionsCollectionViewFlowLayout.h"

#include "flows/change_icon/KSColoredCollectionReusableView.h"
#include "platform/ui/CollectionView.h"

namespace kestrune {

namespace {
constexpr double kSectionExtra = 2 * KSColoredSectionsCollectionViewFlowLayout::kSectionPadding;
const platform::Color kSeparatorColor{214.0 / 255.0, 214.0 / 255.0, 214.0 / 255.0, 1.0};
}  // namespace

KSColoredSectionsCollectionViewFlowLayout::KSColoredSectionsCollectionViewFlowLayout() { registerDecorationViews(); }

KSColoredSectionsCollectionViewFlowLayout::KSColoredSectionsCollectionViewFlowLayout(const Settings& settings)
    : platform::CollectionViewFlowLayout(settings) {
    registerDecorationViews();
}

void KSColoredSectionsCollectionViewFlowLayout::registerDecorationViews() {
    for (const char* kind : {kSectionBackground, kSectionTopSeparator, kSectionBottomSeparator})
        registerClass([] { return std::make_shared<KSColoredCollectionReusableView>(); }, kind);
}

void KSColoredSectionsCollectionViewFlowLayout::correctPositionForLayoutAttributes(
    platform::CollectionViewLayoutAttributes& attributes) {
    auto frame = attributes.frame();
    frame.origin.y += static_cast<double>(attributes.indexPath().section) * kSectionExtra + kSectionPadding;
    attributes.setFrame(frame);
}

platform::Size KSColoredSectionsCollectionViewFlowLayout::collectionViewContentSize() const {
    auto size = platform::CollectionViewFlowLayout::collectionViewContentSize();
    auto collection = collectionView();
    if (!collection) return size;
    for (std::int64_t section = 0; section < collection->numberOfSections(); ++section)
        if (collection->numberOfItems(section) > 0) size.height += kSectionExtra;
    return size;
}

std::vector<std::shared_ptr<platform::CollectionViewLayoutAttributes>>
KSColoredSectionsCollectionViewFlowLayout::layoutAttributesForElementsInRect(const platform::Rect& rect) const {
    const auto base = platform::CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    if (base.empty()) return {};
    auto collection = collectionView();
    std::vector<std::shared_ptr<platform::CollectionViewLayoutAttributes>> elements, decorations;
    for (const auto& original : base) {
        auto attributes = original->copy();
        elements.push_back(attributes);
        if (attributes->representedElementCategory() != platform::CollectionElementCategory::Cell) continue;
        const auto& indexPath = attributes->indexPath();
        const auto items = collection ? collection->numberOfItems(indexPath.section) : 0;
        if (items <= 0) continue;
        correctPositionForLayoutAttributes(*attributes);
        const auto add = [&](const char* kind) {
            if (auto decoration = layoutAttributesForDecorationViewOfKind(kind, indexPath))
                decorations.push_back(std::move(decoration));
        };
        if (indexPath.item() == 0) add(kSectionTopSeparator);
        if (attributes->frame().origin.x == sectionInset().left) add(kSectionBackground);
        if (indexPath.item() == items - 1) add(kSectionBottomSeparator);
    }
    elements.insert(elements.end(), decorations.begin(), decorations.end());
    return elements;
}

std::shared_ptr<platform::CollectionViewLayoutAttributes>
KSColoredSectionsCollectionViewFlowLayout::layoutAttributesForDecorationViewOfKind(
    const std::string& elementKind, const platform::IndexPath& indexPath) const {
    const auto base = layoutAttributesForItemAtIndexPath(indexPath);
    if (!base) return nullptr;
    auto item = base->copy();
    correctPositionForLayoutAttributes(*item);
    const auto frame = item->frame();
    const double width = collectionViewContentSize().width;
    auto decoration = KSColoredViewLayoutAttributes::forDecorationView(elementKind, indexPath);
    if (elementKind == kSectionBackground) {
        decoration->setColor(platform::Color{1, 1, 1, 1});
        decoration->setFrame(
            platform::Rect{0, frame.origin.y - kSectionPadding, width, frame.size.height + kSectionExtra});
        decoration->setZIndex(item->zIndex() - 2);
    } else if (elementKind == kSectionTopSeparator) {
        decoration->setColor(kSeparatorColor);
        decoration->setFrame(platform::Rect{0, frame.origin.y - kSectionPadding, width, 1});
        decoration->setZIndex(item->zIndex() - 1);
    } else if (elementKind == kSectionBottomSeparator) {
        decoration->setColor(kSeparatorColor);
        decoration->setFrame(
            platform::Rect{0, frame.origin.y + frame.size.height + kSectionPadding - 1, width, 1});
        decoration->setZIndex(item->zIndex() - 1);
    } else {
        return nullptr;
    }
    return decoration;
}

}  // namespace kestrune
