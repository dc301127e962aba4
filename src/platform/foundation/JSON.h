#pragma once
// JSON values (nlohmann::json), their serialisation as the platform does it, and safe accessors that apply the
// platform's coercions. No function here throws: gateway answers of any shape must not crash the library.
//
// This header declares JSON without defining it (nlohmann/json_fwd.hpp), so that headers can name it cheaply:
// a .cpp that builds, reads or copies JSON values includes <nlohmann/json.hpp> itself. Headers hold JSON only
// by reference, pointer or std::shared_ptr<const JSON> (JSONRef), never by value, and define no function that
// needs the full type.
//
//   std::string error;
//   auto answer = JSONSerialization::JSONObjectWithData(body, &error);   // std::nullopt + error text on failure
//   if (!answer) return fail(error);
//   const JSON* contextID = objectForKeyList(*answer, {"data", "contextID"});   // null when any level is missing
//   auto text = stringValue(contextID);        // std::nullopt unless it is a string
//   bool on = boolValue(member(*answer, "status"));   // "true", "Yes", 1, true are true; absent is false
//   std::int64_t strength = integerValue(member(*answer, "SignalStrength"));   // number or text
//
//   JSON body = {{"service", "sah.Device.Information"}, {"method", "createContext"}};
//   auto bytes = JSONSerialization::dataWithJSONObject(body);   // compact; std::nullopt when not serialisable
//
// Traps:
// - Never use nlohmann's own accessors (operator[], at(), get<T>()) on parsed input: they throw or, on a
//   const value, have undefined behaviour for a missing key. Use member()/the *Value() functions.
// - JSON null is a value (member() answers it); objectForKeyNotNull() treats it as absent.
// - Parsing accepts only an object or array at the top level; JSONDictionaryWithData() wants an object.
// - Compare serialised JSON after parsing it again, never byte for byte (key order is free).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

using JSON = nlohmann::json;
/// A shared, read-only JSON value: how headers keep one without the full JSON header.
using JSONRef = std::shared_ptr<const JSON>;

/// A JSONRef holding `value`.
JSONRef share(JSON value);
/// A JSONRef holding the value, or null when there is none.
JSONRef share(std::optional<JSON> value);
/// A copy of the value `ref` holds; std::nullopt when `ref` is null.
std::optional<JSON> copyOf(const JSONRef& ref);

class JSONSerialization {
public:
    /// Deepest nesting of arrays and objects accepted when parsing or serialising.
    static constexpr int kMaxDepth = 512;

    /// Whether `object` can be serialised: an object or array at the top level, strings valid UTF-8, numbers
    /// finite, nesting within kMaxDepth.
    static bool isValidJSONObject(const JSON& object);
    /// Compact text of `object`; std::nullopt when isValidJSONObject() is false.
    static std::optional<std::string> dataWithJSONObject(const JSON& object);
    /// Parses `data`, whose top level must be an object or array. On failure answers std::nullopt and, when
    /// `error` is given, writes a one-line reason into it.
    static std::optional<JSON> JSONObjectWithData(const std::string& data, std::string* error = nullptr);
    /// Like JSONObjectWithData, but a top level other than an object is a failure too.
    static std::optional<JSON> JSONDictionaryWithData(const std::string& data, std::string* error = nullptr);
};

// --- accessors: each takes a value or a pointer (null = absent) and never throws ---

/// The member `key` of an object; null when `object` is absent, not an object, or has no such member.
const JSON* member(const JSON* object, std::string_view key);
const JSON* member(const JSON& object, std::string_view key);

/// Walks nested objects key by key; null at the first missing level or when a level is not an object.
/// With no key it answers `object` itself.
const JSON* objectForKeyList(const JSON* object, std::initializer_list<std::string_view> keys);
const JSON* objectForKeyList(const JSON& object, std::initializer_list<std::string_view> keys);

/// Like member(), but a JSON null counts as absent.
const JSON* objectForKeyNotNull(const JSON* object, std::string_view key);
const JSON* objectForKeyNotNull(const JSON& object, std::string_view key);

/// Boolean reading: a bool as it is; a number is true when not zero; a string skips leading blanks, one sign
/// and leading zeros, then is true exactly when the next character is one of Y y T t 1-9. Else false.
bool boolValue(const JSON* value);
bool boolValue(const JSON& value);

/// 64-bit integer reading: a number truncated toward zero (saturating), true is 1; a string's leading
/// blanks, sign and digits, saturating on overflow ("12abc" is 12, "abc" is 0). Else 0.
std::int64_t integerValue(const JSON* value);
std::int64_t integerValue(const JSON& value);

/// Double reading: a number; true is 1; a string's leading number ("2.5 dB" is 2.5). Else 0.
double doubleValue(const JSON* value);
double doubleValue(const JSON& value);

/// The text of a string value; std::nullopt for every other kind.
std::optional<std::string> stringValue(const JSON* value);
std::optional<std::string> stringValue(const JSON& value);

/// The value when it is an object / array; null otherwise.
const JSON* objectValue(const JSON* value);
const JSON* arrayValue(const JSON* value);

}  // namespace platform
