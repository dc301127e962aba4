/*
 * Applies the brand font and colours to a navigation bar title and to a search bar's text field
 * and placeholder.
 */
#include "ui/KSAppearance.h"

#include "platform/ui/AttributedString.h"
#include "ui/KSViewExtensions.h"

namespace kestrune {

void KSAppearance::setupNavigationBarAppearance(const std::shared_ptr<platform::NavigationBar>& navigationBar) {
    if (!navigationBar) return;
    platform::TitleTextAttributes attributes;
    attributes.font = brandFont(kBrandFontSize);
    attributes.color = navigationTitleColor();
    navigationBar->setTitleTextAttributes(attributes);
}

std::shared_ptr<platform::TextField> ks_underlyingTextField(platform::SearchBar& searchBar) {
    // Looks through the subviews first, falling back to the bar's own field.
    if (auto field = ks_findViewOfType<platform::TextField>(searchBar.subviews())) return field;
    // The headless search bar adds its field to its subviews only once editing begins; it is the same field.
    return searchBar.searchTextField();
}

void ks_applyStyle(platform::SearchBar& searchBar) {
    auto field = ks_underlyingTextField(searchBar);
    // Without a field nothing is styled, not even the placeholder.
    if (!field) return;
    field->setTextColor(platform::Color::white(0.2));
    field->setFont(KSAppearance::brandFont(KSAppearance::kBrandFontSize));
    platform::TextAttributes placeholderAttributes;
    // 187 of 255, about 0.73 grey; the placeholder text is the bar's placeholder, or empty when it
    // has none.
    placeholderAttributes.color = platform::Color::white(187.0 / 255.0);
    placeholderAttributes.font = KSAppearance::brandFont(KSAppearance::kBrandFontSize);
    field->setAttributedPlaceholder(std::make_shared<const platform::AttributedString>(
        searchBar.placeholder().value_or(""), placeholderAttributes));
}

}  // namespace kestrune
