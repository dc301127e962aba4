#pragma once
// What a table on screen reads as, for tests that compare a whole screen's rows at once.
#include <string>
#include <vector>

#include "platform/ui/UIDriver.h"

namespace kestrune::testing {

/// Section headers ("# title") and rows (their texts joined by " | ", images left out), as the driver reads them.
inline std::vector<std::string> sectionAndRowLines(const platform::UIDriver& ui) {
    std::vector<std::string> out;
    const auto snap = ui.snapshot();
    for (const auto& line : snap.lines) {
        if (line.kind == platform::UILine::Kind::SectionHeader) out.push_back("# " + line.text);
        if (line.kind != platform::UILine::Kind::Element) continue;
        for (auto index : line.elements) {
            const auto& e = snap.allElements.at(index);
            if (e.kind != platform::UIElement::Kind::Row) continue;
            std::string text;
            for (const auto& t : e.texts) {
                if (t.rfind("image:", 0) == 0) continue;
                text += (text.empty() ? "" : " | ") + t;
            }
            out.push_back(text);
        }
    }
    return out;
}

}  // namespace kestrune::testing
