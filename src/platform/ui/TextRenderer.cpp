#include "platform/ui/TextRenderer.h"

namespace platform {
namespace {

std::string number(const UIElement& e) { return e.number > 0 ? "[" + std::to_string(e.number) + "]" : "[-]"; }

bool inCell(const UIElement& e) {
    return e.indexPath && e.kind != UIElement::Kind::Row && e.kind != UIElement::Kind::Item;
}

/// A control in a cell stands on its cell's line, which names it already.
std::string named(const std::string& kind, const UIElement& e) {
    return e.text.empty() || inCell(e) ? kind : kind + " " + e.text;
}

std::string describe(const UIElement& e) {
    std::string out = number(e) + " ";
    switch (e.kind) {
        case UIElement::Kind::BackButton: out += "< " + e.text; break;
        case UIElement::Kind::BarItem: out += e.text; break;
        case UIElement::Kind::Button: out += "( " + e.text + " )"; break;
        case UIElement::Kind::Switch: out += named("switch", e) + ": " + e.value; break;
        case UIElement::Kind::Slider: out += named("slider", e) + ": " + e.value; break;
        case UIElement::Kind::SegmentedControl:
            out += (e.accessibilityId.empty() ? std::string("segments") : "segments " + e.accessibilityId) + ": " + e.value;
            break;
        case UIElement::Kind::TextField:
            out += (e.accessibilityId.empty() ? std::string("field") : "field " + e.accessibilityId) + ": " + e.value;
            if (e.selected) out += " |";
            break;
        case UIElement::Kind::SearchField: out += "search: " + e.value; break;
        case UIElement::Kind::Row:
            out += e.text.empty() ? "(empty row)" : e.text;
            if (!e.value.empty()) out += " " + e.value;
            if (e.selected) out += " *";
            break;
        case UIElement::Kind::Item:
            out += "item " + e.indexPath->describe() + ": " + (e.text.empty() ? "(empty)" : e.text);
            if (e.selected) out += " *";
            break;
    }
    if (!e.enabled) out += " disabled";
    if (e.selected && e.kind == UIElement::Kind::Button) out += " selected";
    return out;
}

void appendIndented(std::string& out, const std::string& text, int indent) {
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    std::size_t start = 0;
    bool first = true;
    while (true) {
        auto nl = text.find('\n', start);
        out += pad + (first ? "" : "  ") + text.substr(start, nl == std::string::npos ? std::string::npos : nl - start) + "\n";
        first = false;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

}  // namespace

std::string TextRenderer::render(const UIScreenSnapshot& snap) {
    std::string out;
    if (snap.lines.empty() && snap.screenName.empty()) out += "(no screen)\n";
    for (const auto& line : snap.lines) {
        switch (line.kind) {
            case UILine::Kind::Title: out += "== " + line.text + " ==\n"; break;
            case UILine::Kind::BarItems: {
                std::string bar;
                for (auto index : line.elements) {
                    if (!bar.empty()) bar += "   ";
                    bar += describe(snap.allElements[index]);
                }
                out += bar + "\n";
                break;
            }
            case UILine::Kind::Text: appendIndented(out, line.text, line.indent); break;
            case UILine::Kind::Image: appendIndented(out, "image: " + line.text, line.indent); break;
            case UILine::Kind::Progress: appendIndented(out, line.text, line.indent); break;
            case UILine::Kind::Element: {
                // A row or item shares its line with the controls of its cell.
                std::string text;
                for (auto index : line.elements) {
                    const auto& e = snap.allElements[index];
                    if (!text.empty() && inCell(e)) {
                        text += "   " + describe(e);
                        continue;
                    }
                    if (!text.empty()) appendIndented(out, text, line.indent);
                    text = describe(e);
                }
                if (!text.empty()) appendIndented(out, text, line.indent);
                break;
            }
            case UILine::Kind::SectionHeader: appendIndented(out, "-- " + line.text + " --", line.indent); break;
            case UILine::Kind::SectionFooter: appendIndented(out, "(" + line.text + ")", line.indent); break;
            case UILine::Kind::OverlayStart: out += "--- overlay ---\n"; break;
        }
    }
    if (snap.touchesIgnored) out += "~~ touches ignored ~~\n";
    return out;
}

bool TextRenderer::renderIfChanged(std::string& text) {
    auto now = render();
    if (now == last_) return false;
    last_ = now;
    text = std::move(now);
    return true;
}

}  // namespace platform
