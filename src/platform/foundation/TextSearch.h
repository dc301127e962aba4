#pragma once
// Case-insensitive text search, matched the way the phone platform's "contains[c]" predicates match: both
// texts are case-folded with Unicode's full case folding (ICU) and put in canonical composed form before the
// search. So "écran" finds "Écran Salon", "σαλόνι" finds "ΣΑΛΌΝΙ" and "кухня" finds "Кухня"; accents stay
// significant ("ecran" does not find "Écran").
//
//   platform::CaseInsensitiveSearch search("écran");           // folds the search text once
//   search.matches("Écran Salon");                             // true
//   platform::containsCaseInsensitive("Straße 4", "STRASSE");  // true: "ß" folds to "ss"
//
// Traps:
// - Texts are UTF-8; a byte sequence that is not UTF-8 stands for U+FFFD.
// - An empty search text matches every text, as an empty "contains" does.
// - Folding is locale-independent (no Turkish dotless i rule).
#include <string>
#include <string_view>

namespace platform {

/// `text` case-folded (full folding) and in canonical composed form: the form searches compare.
std::string foldedForSearch(std::string_view text);

/// A search text, folded once, matched against many texts.
class CaseInsensitiveSearch {
public:
    explicit CaseInsensitiveSearch(std::string_view searchText);
    /// Whether `text` contains the search text, ignoring case.
    bool matches(std::string_view text) const;
    const std::string& searchText() const { return searchText_; }

private:
    std::string searchText_;
    std::string folded_;
};

/// Whether `text` contains `searchText`, ignoring case (one-off form of CaseInsensitiveSearch).
bool containsCaseInsensitive(std::string_view text, std::string_view searchText);

}  // namespace platform
