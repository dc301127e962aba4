#pragma once
// The framework's look outside the buttons: the brand font, the navigation bar title style, and the search
// field style.
//
//   KSAppearance::setupNavigationBarAppearance(hostNavigation->navigationBar());   // at each flow launch
//   label->setFont(KSAppearance::brandFont(18));
//   ks_applyStyle(*searchController->searchBar());
//
// The navigation title is drawn in the brand font at 18 pt, in red 0, green 17, blue 85 (of 255).
// Trap: setupNavigationBarAppearance replaces the bar's title attributes as a whole; a null bar is ignored.
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/TextField.h"

namespace kestrune {

class KSAppearance {
public:
    /// The face name of the brand font family.
    static constexpr const char* kBrandFontName = "Kestrune Sans";
    /// The size of button titles, bar item titles, navigation titles and search fields.
    static constexpr double kBrandFontSize = 18;

    static platform::Font brandFont(double size = kBrandFontSize) { return platform::Font{kBrandFontName, size, false}; }
    static platform::Color navigationTitleColor() { return platform::Color::rgb(0, 17, 85); }

    static void setupNavigationBarAppearance(const std::shared_ptr<platform::NavigationBar>& navigationBar);
};

/// The first text field among the search bar's subviews at any depth, or nullptr.
std::shared_ptr<platform::TextField> ks_underlyingTextField(platform::SearchBar& searchBar);
/// Styles the search bar's text field (grey 0.2 text, brand font at 18 pt, the placeholder in grey 187/255
/// with the same font); nothing changes without a text field.
void ks_applyStyle(platform::SearchBar& searchBar);

}  // namespace kestrune
