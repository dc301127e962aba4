#pragma once
// Styled text helpers: a small HTML fragment turned into styled text (regular font, bold runs in a bold
// font), joining two texts, and bulleted, dashed and numbered lists with a hanging indent.
//
//   auto text = ks_attributedStringFromHTMLString("Press <b>WPS</b> now", KSAppearance::brandFont(16),
//                                                 platform::Font{"Kestrune Sans Bold", 16, true});
//   auto steps = ks_numberedListAttributedStringFromStrings({"Plug in", "Wait"}, font);  // "1.\tPlug in\n2.\tWait"
//
// Traps:
// - List items carry only the paragraph style (tab stop and head indent at 20 pt); they show in the font of
//   the label that displays them.
// - formatHTMLString writes point sizes with six decimals (18 pt: "18.000000").
// - Texts that may be absent are shared pointers; an absent first text makes the concatenation absent.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"

namespace kestrune {

using KSAttributedText = std::shared_ptr<const platform::AttributedString>;

KSAttributedText ks_concatenateString(const KSAttributedText& first, const KSAttributedText& second,
                                      const KSAttributedText& separator = nullptr);
/// nullptr unless both the HTML text and the font are given, or when the HTML cannot be read.
KSAttributedText ks_attributedStringFromHTMLString(const std::optional<std::string>& html,
                                                   const std::optional<platform::Font>& font,
                                                   const std::optional<platform::Font>& boldFont);
/// The HTML with bold runs in spans of the bold font (when given) and the whole in a span of the font.
std::string formatHTMLString(const std::string& html, const platform::Font& font,
                             const std::optional<platform::Font>& boldFont);

KSAttributedText ks_bulletedListAttributedStringFromStrings(const std::vector<std::string>& strings,
                                                            const platform::Font& font);
KSAttributedText ks_dashedListAttributedStringFromStrings(const std::vector<std::string>& strings,
                                                          const platform::Font& font);
KSAttributedText ks_numberedListAttributedStringFromStrings(const std::vector<std::string>& strings,
                                                            const platform::Font& font);
KSAttributedText ks_listAttributedStringFromStrings(const std::vector<std::string>& strings, const platform::Font& font,
                                                    const std::function<std::string(std::size_t)>& symbolProvider);
/// "symbol\ttext" with the list paragraph style over its whole length.
platform::AttributedString listItemAttributedStringWithSymbol(const std::string& symbol, const std::string& text);
/// One left tab stop at 20 pt, default tab interval 20, first-line head indent 0, head indent 20.
platform::ParagraphStyle createParagraphAttribute();

}  // namespace kestrune
