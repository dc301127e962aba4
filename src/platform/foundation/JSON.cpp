#include "platform/foundation/JSON.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

JSONRef share(JSON value) { return std::make_shared<const JSON>(std::move(value)); }

JSONRef share(std::optional<JSON> value) { return value ? share(std::move(*value)) : nullptr; }

std::optional<JSON> copyOf(const JSONRef& ref) { return ref ? std::optional<JSON>(*ref) : std::nullopt; }

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isValidUTF8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t codePoint = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            codePoint = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            codePoint = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(extra) >= size) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((extra == 2 && codePoint < 0x800) || (extra == 3 && codePoint < 0x10000) || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Deepest nesting of the text's arrays and objects, counted outside strings; stops counting past `limit`.
int nestingDepth(const std::string& text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::int64_t saturatingFromDouble(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or past it saturates.
    if (value >= 9223372036854775808.0) return kInt64Max;
    if (value <= -9223372036854775808.0) return kInt64Min;
    return static_cast<std::int64_t>(value);  // truncates toward zero
}

std::int64_t integerOfText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;  // accumulated as a negative number, which reaches INT64_MIN
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value < (kInt64Min + digit) / 10) return negative ? kInt64Min : kInt64Max;
        value = value * 10 - digit;
    }
    if (negative) return value;
    return value == kInt64Min ? kInt64Max : -value;
}

double doubleOfText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    double sign = 1.0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') sign = -1.0;
        ++i;
    }
    if (i >= text.size()) return 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc()) return sign * value;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod saturates to infinity or flushes to zero.
        const std::string number(first, result.ptr);
        return sign * std::strtod(number.c_str(), nullptr);
    }
    return 0.0;
}

bool boolOfText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

// --- serialisation ---

bool JSONSerialization::isValidJSONObject(const JSON& object) {
    if (!object.is_object() && !object.is_array()) return false;
    // Iterative walk: a deep value must not overflow the stack here.
    std::vector<std::pair<const JSON*, int>> pending{{&object, 1}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        switch (value->type()) {
        case JSON::value_t::object:
            if (depth > kMaxDepth) return false;
            for (auto it = value->begin(); it != value->end(); ++it) {
                if (!isValidUTF8(it.key())) return false;
                pending.emplace_back(&it.value(), depth + 1);
            }
            break;
        case JSON::value_t::array:
            if (depth > kMaxDepth) return false;
            for (const auto& element : *value) pending.emplace_back(&element, depth + 1);
            break;
        case JSON::value_t::string:
            if (!isValidUTF8(value->get_ref<const std::string&>())) return false;
            break;
        case JSON::value_t::number_float:
            if (!std::isfinite(value->get<double>())) return false;
            break;
        case JSON::value_t::null:
        case JSON::value_t::boolean:
        case JSON::value_t::number_integer:
        case JSON::value_t::number_unsigned:
            break;
        case JSON::value_t::binary:
        case JSON::value_t::discarded:
            return false;
        }
    }
    return true;
}

std::optional<std::string> JSONSerialization::dataWithJSONObject(const JSON& object) {
    try {
        if (!isValidJSONObject(object)) return std::nullopt;
        return object.dump(-1, ' ', false, JSON::error_handler_t::strict);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<JSON> JSONSerialization::JSONObjectWithData(const std::string& data, std::string* error) {
    try {
        if (data.empty()) {
            setError(error, "No data to parse");
            return std::nullopt;
        }
        if (nestingDepth(data, kMaxDepth) > kMaxDepth) {
            setError(error, "Nesting of arrays and objects is deeper than " + std::to_string(kMaxDepth));
            return std::nullopt;
        }
        JSON parsed = JSON::parse(data);
        if (!parsed.is_object() && !parsed.is_array()) {
            setError(error, "JSON text did not start with an array or object");
            return std::nullopt;
        }
        return parsed;
    } catch (const std::exception& e) {
        setError(error, e.what());
    } catch (...) {
        setError(error, "Unknown error while parsing JSON");
    }
    return std::nullopt;
}

std::optional<JSON> JSONSerialization::JSONDictionaryWithData(const std::string& data, std::string* error) {
    auto parsed = JSONObjectWithData(data, error);
    if (parsed && !parsed->is_object()) {
        setError(error, "JSON text is not an object at the top level");
        return std::nullopt;
    }
    return parsed;
}

// --- accessors ---

const JSON* member(const JSON* object, std::string_view key) {
    if (!object || !object->is_object()) return nullptr;
    const auto found = object->find(std::string(key));
    return found == object->end() ? nullptr : &*found;
}

const JSON* member(const JSON& object, std::string_view key) { return member(&object, key); }

const JSON* objectForKeyList(const JSON* object, std::initializer_list<std::string_view> keys) {
    const JSON* value = object;
    for (const auto key : keys) {
        value = member(value, key);
        if (!value) return nullptr;
    }
    return value;
}

const JSON* objectForKeyList(const JSON& object, std::initializer_list<std::string_view> keys) {
    return objectForKeyList(&object, keys);
}

const JSON* objectForKeyNotNull(const JSON* object, std::string_view key) {
    const JSON* value = member(object, key);
    return value && !value->is_null() ? value : nullptr;
}

const JSON* objectForKeyNotNull(const JSON& object, std::string_view key) { return objectForKeyNotNull(&object, key); }

bool boolValue(const JSON* value) {
    if (!value) return false;
    switch (value->type()) {
    case JSON::value_t::boolean:
        return value->get<bool>();
    case JSON::value_t::number_integer:
        return value->get<std::int64_t>() != 0;
    case JSON::value_t::number_unsigned:
        return value->get<std::uint64_t>() != 0;
    case JSON::value_t::number_float:
        return value->get<double>() != 0.0;
    case JSON::value_t::string:
        return boolOfText(value->get_ref<const std::string&>());
    default:
        return false;
    }
}

bool boolValue(const JSON& value) { return boolValue(&value); }

std::int64_t integerValue(const JSON* value) {
    if (!value) return 0;
    switch (value->type()) {
    case JSON::value_t::boolean:
        return value->get<bool>() ? 1 : 0;
    case JSON::value_t::number_integer:
        return value->get<std::int64_t>();
    case JSON::value_t::number_unsigned: {
        const auto unsignedValue = value->get<std::uint64_t>();
        return unsignedValue > static_cast<std::uint64_t>(kInt64Max) ? kInt64Max
                                                                     : static_cast<std::int64_t>(unsignedValue);
    }
    case JSON::value_t::number_float:
        return saturatingFromDouble(value->get<double>());
    case JSON::value_t::string:
        return integerOfText(value->get_ref<const std::string&>());
    default:
        return 0;
    }
}

std::int64_t integerValue(const JSON& value) { return integerValue(&value); }

double doubleValue(const JSON* value) {
    if (!value) return 0.0;
    switch (value->type()) {
    case JSON::value_t::boolean:
        return value->get<bool>() ? 1.0 : 0.0;
    case JSON::value_t::number_integer:
        return static_cast<double>(value->get<std::int64_t>());
    case JSON::value_t::number_unsigned:
        return static_cast<double>(value->get<std::uint64_t>());
    case JSON::value_t::number_float:
        return value->get<double>();
    case JSON::value_t::string:
        return doubleOfText(value->get_ref<const std::string&>());
    default:
        return 0.0;
    }
}

double doubleValue(const JSON& value) { return doubleValue(&value); }

std::optional<std::string> stringValue(const JSON* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get_ref<const std::string&>();
}

std::optional<std::string> stringValue(const JSON& value) { return stringValue(&value); }

const JSON* objectValue(const JSON* value) { return value && value->is_object() ? value : nullptr; }

const JSON* arrayValue(const JSON* value) { return value && value->is_array() ? value : nullptr; }

}  // namespace platform
