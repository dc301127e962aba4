#include "flows/rename/KSRenameLogicProtocol.h"

namespace kestrune {

std::size_t KSRenameLogicProtocol::utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (byte >= 0xF0 && byte < 0xF8) length = 4;
        else if (byte >= 0xE0) length = byte < 0xF0 ? 3 : 1;
        else if (byte >= 0xC0) length = 2;
        if (i + length > text.size()) length = 1;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

KSRenameCheckResult KSRenameLogicProtocol::checkCommonRules(const std::string& name, const std::string& currentName) {
    if (name.empty()) return KSRenameCheckResultEmpty;
    if (name == currentName) return KSRenameCheckResultUnchanged;
    if (utf16Length(name) > kKSRenameMaximumLength) return KSRenameCheckResultTooLong;
    return KSRenameCheckResultValid;
}

}  // namespace kestrune
