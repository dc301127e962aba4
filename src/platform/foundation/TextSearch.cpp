#include "platform/foundation/TextSearch.h"

#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

std::string foldedForSearch(std::string_view text) {
    // Names and labels are short; a text beyond ICU's length limit is searched in its first 2 GB.
    const auto length = static_cast<std::int32_t>(
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length));
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composed = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status) && composed != nullptr) {
        icu::UnicodeString normalized = composed->normalize(unicode, status);
        if (U_SUCCESS(status)) unicode = std::move(normalized);
    }
    std::string folded;
    unicode.toUTF8String(folded);
    return folded;
}

CaseInsensitiveSearch::CaseInsensitiveSearch(std::string_view searchText)
    : searchText_(searchText), folded_(foldedForSearch(searchText)) {}

bool CaseInsensitiveSearch::matches(std::string_view text) const {
    if (folded_.empty()) return true;
    // UTF-8 is self-synchronising: a byte match of whole folded texts starts and ends on character boundaries.
    return foldedForSearch(text).find(folded_) != std::string::npos;
}

bool containsCaseInsensitive(std::string_view text, std::string_view searchText) {
    return CaseInsensitiveSearch(searchText).matches(text);
}

}  // namespace platform
