/*
 * Styled text from small HTML fragments, joined texts and lists. HTML is rewritten into nested
 * font spans and parsed by the platform; lists are made of "symbol\ttext" items sharing one
 * paragraph style, their symbol chosen per index by a provider that the bulleted, dashed and
 * numbered variants supply.
 */
#include "ui/KSAttributedText.h"

#include "support/KSFormat.h"

namespace kestrune {

KSAttributedText ks_concatenateString(const KSAttributedText& first, const KSAttributedText& second,
                                      const KSAttributedText& separator) {
    // An absent first gives null; an absent second gives first unchanged.
    if (!first || !second) return first;
    // Shared texts are const, so the join is built on a mutable copy of first.
    auto joined = std::make_shared<platform::AttributedString>(*first);
    if (separator) joined->append(*separator);
    joined->append(*second);
    return joined;
}

namespace {
std::string spanOpening(const platform::Font& font) {
    return KSFormat("<span style=\"font-family: %@; font-size: %f\">", font.name, font.pointSize);
}
}  // namespace

std::string formatHTMLString(const std::string& html, const platform::Font& font,
                             const std::optional<platform::Font>& boldFont) {
    std::string text = html;
    if (boldFont) {
        const std::string boldOpening = spanOpening(*boldFont);
        // Each pass turns the first <b> into a bold span opening and the next first </b> into
        // "</span>"; the opening holds no "<b>", so the loop ends. "Press <b>WPS</b> now" becomes
        // "Press <span ...bold...>WPS</span> now".
        while (true) {
            auto open = text.find("<b>");
            if (open == std::string::npos) break;
            text.replace(open, 3, boldOpening);
            auto close = text.find("</b>");
            if (close == std::string::npos) break;
            text.replace(close, 4, "</span>");
        }
    }
    // The outer span sets the regular font for everything outside bold runs.
    return spanOpening(font) + text + "</span>";
}

KSAttributedText ks_attributedStringFromHTMLString(const std::optional<std::string>& html,
                                                   const std::optional<platform::Font>& font,
                                                   const std::optional<platform::Font>& boldFont) {
    // The bold font is optional: without it <b> tags are left for the HTML reader.
    if (!html || !font) return nullptr;
    auto parsed = platform::AttributedString::fromHTML(formatHTMLString(*html, *font, boldFont));
    if (!parsed) return nullptr;
    return std::make_shared<const platform::AttributedString>(std::move(*parsed));
}

platform::ParagraphStyle createParagraphAttribute() {
    platform::ParagraphStyle style;
    // A tab stop and head indent both at 20 pt put the text after the symbol and any wrapped lines
    // on one edge.
    style.tabStops = {20};
    style.defaultTabInterval = 20;
    style.firstLineHeadIndent = 0;
    style.headIndent = 20;
    return style;
}

platform::AttributedString listItemAttributedStringWithSymbol(const std::string& symbol, const std::string& text) {
    platform::TextAttributes attributes;
    attributes.paragraphStyle = createParagraphAttribute();
    return platform::AttributedString(symbol + "\t" + text, attributes);
}

KSAttributedText ks_listAttributedStringFromStrings(const std::vector<std::string>& strings, const platform::Font& font,
                                                    const std::function<std::string(std::size_t)>& symbolProvider) {
    platform::TextAttributes base;
    base.font = font;
    // Starts empty, so an empty list gives empty text, never null.
    platform::AttributedString list("", base);
    for (std::size_t i = 0; i < strings.size(); ++i) {
        // No newline after the last item, so the list ends without an empty paragraph.
        const std::string item = i + 1 < strings.size() ? strings[i] + "\n" : strings[i];
        // A null provider gives an empty symbol: each item then starts with a bare tab.
        const std::string symbol = symbolProvider ? symbolProvider(i) : std::string();
        list.append(listItemAttributedStringWithSymbol(symbol, item));
    }
    return std::make_shared<const platform::AttributedString>(std::move(list));
}

KSAttributedText ks_bulletedListAttributedStringFromStrings(const std::vector<std::string>& strings,
                                                            const platform::Font& font) {
    return ks_listAttributedStringFromStrings(strings, font, [](std::size_t) { return std::string("\u2022"); });
}

KSAttributedText ks_dashedListAttributedStringFromStrings(const std::vector<std::string>& strings,
                                                          const platform::Font& font) {
    return ks_listAttributedStringFromStrings(strings, font, [](std::size_t) { return std::string("-"); });
}

KSAttributedText ks_numberedListAttributedStringFromStrings(const std::vector<std::string>& strings,
                                                            const platform::Font& font) {
    // Numbers count from 1: index 0 gives "1.".
    return ks_listAttributedStringFromStrings(strings, font,
                                              [](std::size_t i) { return std::to_string(i + 1) + "."; });
}

}  // namespace kestrune
