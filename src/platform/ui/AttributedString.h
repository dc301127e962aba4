#pragma once
// Styled text: a string and runs of attributes (font face, colour, paragraph style) over byte ranges.
//
//   platform::TextAttributes regular;  regular.font = platform::Font{"Kestrune Sans", 18};
//   platform::AttributedString text("Port 3", regular);
//   text.append(" (bold)", bold);
//   text.string();                      // "Port 3 (bold)"
//   text.runs()[1].attributes.font;     // the bold face
//   auto html = platform::AttributedString::fromHTML(
//       "<span style=\"font-family: Sans; font-size: 18.000000\">a <b>b</b></span>");
//
// fromHTML() reads the small HTML the framework writes: <span style="font-family: F; font-size: N">,
// <b>/<strong>, <br>, <p>, and the entities &amp; &lt; &gt; &quot; &#39; &nbsp; &#N; &#xN;. Other tags are
// dropped with their text kept. Runs never overlap; adjacent runs with equal attributes are merged.
//
// Trap: ranges count bytes of the UTF-8 string, not characters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

struct ParagraphStyle {
    std::vector<double> tabStops;  // left-aligned tab stop locations
    double defaultTabInterval = 0;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    bool operator==(const ParagraphStyle&) const = default;
};

/// The platform's underline styles (only the single line is used).
enum class UnderlineStyle : std::int64_t { None = 0, Single = 1 };

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<UnderlineStyle> underlineStyle;
    bool operator==(const TextAttributes&) const = default;
};

class AttributedString {
public:
    struct Run {
        std::size_t location = 0;
        std::size_t length = 0;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    /// nullopt only for an empty input; markup it does not know is dropped, never an error.
    static std::optional<AttributedString> fromHTML(const std::string& html);

    const std::string& string() const { return text_; }
    std::size_t length() const { return text_.size(); }
    const std::vector<Run>& runs() const { return runs_; }
    /// The attributes at byte `index` (empty attributes past the end).
    TextAttributes attributesAt(std::size_t index) const;

    void append(const AttributedString& other);
    void append(const std::string& text, const TextAttributes& attributes = {});
    /// Sets the attributes present in `attributes` over [location, location + length).
    void addAttributes(const TextAttributes& attributes, std::size_t location, std::size_t length);

private:
    void normalize();

    std::string text_;
    std::vector<Run> runs_;
};

}  // namespace platform
