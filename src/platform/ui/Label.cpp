#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

/// The characters of each paragraph (continuation bytes of UTF-8 do not count).
std::vector<double> paragraphLengths(const std::string& text) {
    std::vector<double> lengths;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        const auto first = text.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = end == std::string::npos ? text.end() : text.begin() + static_cast<std::ptrdiff_t>(end);
        lengths.push_back(static_cast<double>(
            std::count_if(first, last, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lengths;
}

}  // namespace

Size Label::intrinsicContentSize() const {
    const std::string text = displayedText();
    if (text.empty()) return Size{0, 0};
    const double size = font_.pointSize > 0 ? font_.pointSize : 17;
    double longest = 0;
    for (const double characters : paragraphLengths(text)) longest = std::max(longest, characters * size * 0.5);
    const bool wraps = numberOfLines_ != 1 && preferredMaxLayoutWidth_ > 0;
    const double width = wraps ? std::min(longest, preferredMaxLayoutWidth_) : longest;
    // Unwrapped, every paragraph fits its line.
    return Size{width, fittingContentHeight(wraps ? preferredMaxLayoutWidth_ : longest + size)};
}

double Label::fittingContentHeight(double width) const {
    const std::string text = displayedText();
    if (text.empty()) return 0;
    const double size = font_.pointSize > 0 ? font_.pointSize : 17;
    const double perLine = std::max(1.0, std::floor(width / (size * 0.5)));
    double lines = 0;
    for (const double characters : paragraphLengths(text)) lines += std::max(1.0, std::ceil(characters / perLine));
    if (numberOfLines_ > 0) lines = std::min(lines, static_cast<double>(numberOfLines_));
    return lines * size * 1.2;
}

}  // namespace platform
