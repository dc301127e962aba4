#include "platform/ui/AttributedString.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
    if (!text_.empty()) runs_.push_back({0, text_.size(), std::move(attributes)});
}

TextAttributes AttributedString::attributesAt(std::size_t index) const {
    for (const auto& run : runs_)
        if (index >= run.location && index < run.location + run.length) return run.attributes;
    return {};
}

void AttributedString::append(const AttributedString& other) {
    const std::size_t offset = text_.size();
    text_ += other.text_;
    for (auto run : other.runs_) {
        run.location += offset;
        runs_.push_back(run);
    }
    normalize();
}

void AttributedString::append(const std::string& text, const TextAttributes& attributes) {
    append(AttributedString(text, attributes));
}

void AttributedString::addAttributes(const TextAttributes& attributes, std::size_t location, std::size_t length) {
    if (location >= text_.size()) return;
    const std::size_t end = std::min(text_.size(), location + length);
    // Split runs at the range edges, then merge the new attributes into the runs inside.
    std::vector<Run> out;
    std::size_t covered = 0;
    auto emit = [&](std::size_t from, std::size_t to, TextAttributes attrs) {
        if (to <= from) return;
        if (from < end && to > location) {
            const std::size_t a = std::max(from, location), b = std::min(to, end);
            if (a > from) out.push_back({from, a - from, attrs});
            TextAttributes merged = attrs;
            if (attributes.font) merged.font = attributes.font;
            if (attributes.color) merged.color = attributes.color;
            if (attributes.paragraphStyle) merged.paragraphStyle = attributes.paragraphStyle;
            out.push_back({a, b - a, merged});
            if (to > b) out.push_back({b, to - b, attrs});
        } else {
            out.push_back({from, to - from, attrs});
        }
    };
    auto sorted = runs_;
    std::sort(sorted.begin(), sorted.end(), [](const Run& a, const Run& b) { return a.location < b.location; });
    for (const auto& run : sorted) {
        emit(covered, run.location, {});
        emit(run.location, run.location + run.length, run.attributes);
        covered = run.location + run.length;
    }
    emit(covered, text_.size(), {});
    runs_ = std::move(out);
    normalize();
}

void AttributedString::normalize() {
    std::vector<Run> out;
    for (const auto& run : runs_) {
        if (run.length == 0) continue;
        if (!out.empty() && out.back().attributes == run.attributes &&
            out.back().location + out.back().length == run.location) {
            out.back().length += run.length;
        } else {
            out.push_back(run);
        }
    }
    runs_ = std::move(out);
}

namespace {

std::string toLower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

struct Style {
    Font font = Font::system(12);
};

Style styleFromSpan(const std::string& tag, Style current) {
    auto pos = toLower(tag).find("style");
    if (pos == std::string::npos) return current;
    auto quote = tag.find_first_of("\"'", pos);
    if (quote == std::string::npos) return current;
    auto close = tag.find(tag[quote], quote + 1);
    const std::string style = tag.substr(quote + 1, close == std::string::npos ? std::string::npos : close - quote - 1);
    std::size_t start = 0;
    while (start <= style.size()) {
        auto semi = style.find(';', start);
        const std::string decl = style.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (auto colon = decl.find(':'); colon != std::string::npos) {
            const std::string name = toLower(trim(decl.substr(0, colon)));
            std::string value = trim(decl.substr(colon + 1));
            if (name == "font-family") {
                if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"')) value = value.substr(1, value.size() - 2);
                current.font.name = value;
                current.font.bold = toLower(value).find("bold") != std::string::npos;
            } else if (name == "font-size") {
                current.font.pointSize = std::strtod(value.c_str(), nullptr);
            }
        }
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return current;
}

}  // namespace

std::optional<AttributedString> AttributedString::fromHTML(const std::string& html) {
    if (html.empty()) return std::nullopt;
    AttributedString result;
    std::vector<std::pair<std::string, Style>> stack{{"", Style{}}};
    std::string pendingText;
    auto flush = [&] {
        if (pendingText.empty()) return;
        TextAttributes attributes;
        attributes.font = stack.back().second.font;
        result.append(pendingText, attributes);
        pendingText.clear();
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            auto close = html.find('>', i);
            if (close == std::string::npos) {
                pendingText += html.substr(i);
                break;
            }
            std::string tag = html.substr(i + 1, close - i - 1);
            i = close + 1;
            const bool closing = !tag.empty() && tag[0] == '/';
            std::string name = toLower(trim(closing ? tag.substr(1) : tag));
            name = name.substr(0, name.find_first_of(" \t\n/"));
            flush();
            if (name == "br") {
                pendingText += "\n";
            } else if (closing) {
                if (name == "p") pendingText += "\n";
                for (auto it = stack.rbegin(); it != stack.rend() && stack.size() > 1; ++it) {
                    if (it->first == name) {
                        stack.erase(std::next(it).base(), stack.end());
                        break;
                    }
                }
            } else if (name == "span") {
                stack.push_back({name, styleFromSpan(tag, stack.back().second)});
            } else if (name == "b" || name == "strong") {
                Style s = stack.back().second;
                s.font.bold = true;
                stack.push_back({name, s});
            } else if (!name.empty() && tag.back() != '/') {
                stack.push_back({name, stack.back().second});
            }
        } else if (c == '&') {
            auto semi = html.find(';', i);
            const std::string entity = semi == std::string::npos ? "" : html.substr(i + 1, semi - i - 1);
            std::string decoded;
            if (entity == "amp") decoded = "&";
            else if (entity == "lt") decoded = "<";
            else if (entity == "gt") decoded = ">";
            else if (entity == "quot") decoded = "\"";
            else if (entity == "#39" || entity == "apos") decoded = "'";
            else if (entity == "nbsp") decoded = "\xC2\xA0";
            else if (entity.size() > 1 && entity[0] == '#') {
                const bool hex = entity[1] == 'x' || entity[1] == 'X';
                appendUtf8(decoded, std::strtoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
            }
            if (decoded.empty()) {
                pendingText += c;
                ++i;
            } else {
                pendingText += decoded;
                i = semi + 1;
            }
        } else {
            pendingText += c;
            ++i;
        }
    }
    flush();
    return result;
}

}  // namespace platform
