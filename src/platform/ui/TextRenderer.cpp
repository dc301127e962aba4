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

// Columns between tab stops: a list's "1.", "10." or bullet and its text, aligned item under item.
constexpr std::size_t kTabWidth = 4;

/// `line` with each tab turned into the blanks up to the next tab stop, counting a character (not a byte) a column.
std::string withoutTabs(std::string_view line) {
    if (line.find('\t') == std::string_view::npos) return std::string(line);
    std::string out;
    std::size_t column = 0;
    for (char c : line) {
        if (c == '\t') {
            const std::size_t blanks = kTabWidth - column % kTabWidth;
            out.append(blanks, ' ');
            column += blanks;
            continue;
        }
        out += c;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;  // a UTF-8 continuation byte adds none
    }
    return out;
}

/// Appends `text` at `indent`. A label's text (`ownPrefix` false) shows every line after kLineOfText, so that
/// none of its lines (a name's, a list's, a paragraph's) can pass for another line of the screen: a host line,
/// a row's "[N]", a title, an overlay's start. A line that begins with a mark of its own (an element's number,
/// a section header's "--", "image:", "progress") keeps its first line as it is and marks the lines after it.
void appendText(std::string& out, std::string_view text, int indent, bool ownPrefix) {
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const auto nl = text.find('\n', start);
        const std::string line = withoutTabs(text.substr(start, nl == std::string_view::npos ? text.npos : nl - start));
        out += pad;
        if (!first || !ownPrefix) {
            // An empty line shows the mark alone, without the blank that parts it from the text.
            const std::string_view mark = TextRenderer::kLineOfText;
            out += line.empty() ? mark.substr(0, mark.find_last_not_of(' ') + 1) : mark;
        }
        out += line + "\n";
        first = false;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

void appendLabel(std::string& out, std::string_view text, int indent) { appendText(out, text, indent, false); }
void appendMarked(std::string& out, std::string_view text, int indent) { appendText(out, text, indent, true); }

}  // namespace

std::string TextRenderer::render(const UIScreenSnapshot& snap) {
    std::string out;
    if (snap.lines.empty() && snap.screenName.empty()) out += "(no screen)\n";
    for (const auto& line : snap.lines) {
        switch (line.kind) {
            case UILine::Kind::Title: appendMarked(out, "== " + line.text + " ==", line.indent); break;
            case UILine::Kind::BarItems: {
                std::string bar;
                for (auto index : line.elements) {
                    if (!bar.empty()) bar += "   ";
                    bar += describe(snap.allElements[index]);
                }
                appendMarked(out, bar, line.indent);
                break;
            }
            case UILine::Kind::Text: appendLabel(out, line.text, line.indent); break;
            case UILine::Kind::Image: appendMarked(out, "image: " + line.text, line.indent); break;
            case UILine::Kind::Progress: appendMarked(out, line.text, line.indent); break;
            case UILine::Kind::Element: {
                // A row or item shares its line with the controls of its cell.
                std::string text;
                for (auto index : line.elements) {
                    const auto& e = snap.allElements[index];
                    if (!text.empty() && inCell(e)) {
                        text += "   " + describe(e);
                        continue;
                    }
                    if (!text.empty()) appendMarked(out, text, line.indent);
                    text = describe(e);
                }
                if (!text.empty()) appendMarked(out, text, line.indent);
                break;
            }
            case UILine::Kind::SectionHeader: appendMarked(out, "-- " + line.text + " --", line.indent); break;
            case UILine::Kind::SectionFooter: appendMarked(out, "(" + line.text + ")", line.indent); break;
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
