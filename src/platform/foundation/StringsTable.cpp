#include "platform/foundation/StringsTable.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-' || c == '/' || c == ':' || c == '$';
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    bool run(std::map<std::string, std::string>& entries) {
        for (;;) {
            if (!skipBlanksAndComments()) return false;
            if (atEnd()) return true;
            std::string key;
            if (!readToken(key, "key")) return false;
            if (!skipBlanksAndComments()) return false;
            if (peek() == ';') {
                ++pos_;
                entries[key] = key;
                continue;
            }
            if (peek() != '=') return fail("expected '=' after key \"" + key + "\"");
            ++pos_;
            if (!skipBlanksAndComments()) return false;
            std::string value;
            if (!readToken(value, "value")) return false;
            if (!skipBlanksAndComments()) return false;
            if (peek() != ';') return fail("expected ';' after the value of \"" + key + "\"");
            ++pos_;
            entries[key] = std::move(value);
        }
    }

    const std::string& error() const { return error_; }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    int lineAt(std::size_t pos) const {
        int line = 1;
        for (std::size_t i = 0; i < pos && i < text_.size(); ++i)
            if (text_[i] == '\n') ++line;
        return line;
    }

    bool fail(const std::string& message) {
        error_ = "line " + std::to_string(lineAt(pos_)) + ": " + message;
        return false;
    }

    bool skipBlanksAndComments() {
        while (!atEnd()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                while (!atEnd() && text_[pos_] != '\n') ++pos_;
            } else if (text_.substr(pos_, 2) == "/*") {
                const std::size_t start = pos_;
                const std::size_t close = text_.find("*/", pos_ + 2);
                if (close == std::string_view::npos) {
                    pos_ = start;
                    return fail("unterminated comment");
                }
                pos_ = close + 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool readToken(std::string& out, const char* what) {
        if (peek() == '"') return readQuoted(out);
        const std::size_t start = pos_;
        while (!atEnd() && isWordChar(text_[pos_])) ++pos_;
        if (pos_ == start) return fail(std::string("expected a ") + what);
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    // Reads exactly four hex digits.
    bool readHex4(std::uint32_t& value) {
        if (pos_ + 4 > text_.size()) return fail("short \\u escape");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return fail("bad hex digit in \\u escape");
        }
        return true;
    }

    bool readQuoted(std::string& out) {
        const std::size_t open = pos_;
        ++pos_;  // opening quote
        out.clear();
        while (!atEnd()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) break;
            char e = text_[pos_++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case '0': out += '\0'; break;
                case 'u':
                case 'U': {
                    std::uint32_t unit = 0;
                    if (!readHex4(unit)) return false;
                    if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                        const std::size_t save = pos_;
                        pos_ += 2;
                        std::uint32_t low = 0;
                        if (readHex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
                            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            pos_ = save;
                            error_.clear();
                        }
                    }
                    // A lone surrogate cannot be written as UTF-8: the replacement character stands for it.
                    if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
                    appendUtf8(out, unit);
                    break;
                }
                default:
                    // \" \\ \' and any other escaped character stand for themselves.
                    out += e;
                    break;
            }
        }
        pos_ = open;
        return fail("unterminated string");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::optional<StringsTable> StringsTable::parse(std::string_view text, std::string* error) {
    StringsTable table;
    Parser parser(text);
    if (!parser.run(table.entries_)) {
        if (error) *error = parser.error();
        return std::nullopt;
    }
    return table;
}

StringsTable StringsTable::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return {};
    }
    std::ostringstream content;
    content << in.rdbuf();
    std::string reason;
    auto table = parse(content.str(), &reason);
    if (!table) {
        if (error) *error = path + ": " + reason;
        return {};
    }
    return std::move(*table);
}

std::optional<std::string> StringsTable::lookup(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform
