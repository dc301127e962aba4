#include "platform/foundation/TextSearch.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct SearchRow {
    const char* name;
    const char* text;
    const char* search;
    bool found;
};

void PrintTo(const SearchRow& row, std::ostream* out) { *out << row.name; }

class PlatformTextSearchTest : public ::testing::TestWithParam<SearchRow> {};

TEST_P(PlatformTextSearchTest, ContainsIgnoringCaseAsContainsCDoes) {
    const auto& row = GetParam();
    EXPECT_EQ(platform::containsCaseInsensitive(row.text, row.search), row.found);
    EXPECT_EQ(platform::CaseInsensitiveSearch(row.search).matches(row.text), row.found);
}

INSTANTIATE_TEST_SUITE_P(
    Matches, PlatformTextSearchTest,
    ::testing::Values(
        // ASCII, as before.
        SearchRow{"AsciiUpperText", "Kitchen SPEAKER", "speaker", true},
        SearchRow{"AsciiUpperSearch", "Kitchen speaker", "SPEAK", true},
        SearchRow{"AsciiMiss", "Kitchen speaker", "printer", false},
        SearchRow{"EmptySearchMatchesAll", "Anything", "", true},
        SearchRow{"EmptyTextMatchesOnlyEmpty", "", "a", false},
        // Accented Latin.
        SearchRow{"LatinAcuteCapital", "Écran Salon", "écran", true},
        SearchRow{"LatinAcuteSearchCapital", "écran salon", "ÉCRAN", true},
        SearchRow{"LatinGraveCircumflex", "Fenêtre À Côté", "à côté", true},
        SearchRow{"LatinUmlaut", "BÜRO DRUCKER", "büro", true},
        SearchRow{"LatinCedillaTilde", "Façade Niño", "FAÇADE NIÑO", true},
        SearchRow{"LatinSharpS", "Straße 4", "STRASSE", true},
        SearchRow{"LatinLigature", "ŒUVRE", "œuvre", true},
        SearchRow{"LatinAccentsStaySignificant", "Écran Salon", "ecran", false},
        SearchRow{"LatinDecomposedAccent", "E\xcc\x81" "cran", "écran", true},
        // Greek.
        SearchRow{"GreekCapitals", "ΣΑΛΌΝΙ", "σαλόνι", true},
        SearchRow{"GreekSearchCapitals", "Τηλέφωνο κουζίνας", "ΤΗΛΈΦΩΝΟ", true},
        SearchRow{"GreekFinalSigma", "ΟΔΟΣ", "οδος", true},
        SearchRow{"GreekFinalSigmaLetter", "οδός", "ΟΔΌΣ", true},
        SearchRow{"GreekTonosStaysSignificant", "ΣΑΛΌΝΙ", "σαλονι", false},
        // Cyrillic.
        SearchRow{"CyrillicCapitals", "КУХНЯ", "кухня", true},
        SearchRow{"CyrillicSearchCapitals", "Фото отпуска", "ОТПУСК", true},
        SearchRow{"CyrillicYo", "ЁЛКА", "ёлка", true},
        SearchRow{"CyrillicUkrainian", "ЇЖАК", "їжак", true},
        SearchRow{"CyrillicMiss", "Кухня", "спальня", false},
        // Mixed and odd bytes.
        SearchRow{"MixedScripts", "Ноутбук Élodie Σ", "élodie σ", true},
        SearchRow{"NotUTF8StillSearches", "Box \xff KITCHEN", "kitchen", true}),
    [](const ::testing::TestParamInfo<SearchRow>& info) { return std::string(info.param.name); });

}  // namespace
