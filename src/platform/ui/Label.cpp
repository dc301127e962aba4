#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace platform {

double Label::fittingContentHeight(double width) const {
    const std::string text = displayedText();
    if (text.empty()) return 0;
    const double size = font_.pointSize > 0 ? font_.pointSize : 17;
    const double perLine = std::max(1.0, std::floor(width / (size * 0.5)));
    double lines = 0;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Characters, not bytes: continuation bytes of UTF-8 do not count.
        const auto characters = static_cast<double>(std::count_if(
            paragraph.begin(), paragraph.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        lines += std::max(1.0, std::ceil(characters / perLine));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (numberOfLines_ > 0) lines = std::min(lines, static_cast<double>(numberOfLines_));
    return lines * size * 1.2;
}

}  // namespace platform
