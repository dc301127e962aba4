#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"

using namespace platform;

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

JSON parse(const std::string& text) { return JSON::parse(text); }

TEST(PlatformJSON, CoercionTable) {
    struct Case {
        const char* json;  // the value as JSON text
        bool boolean;
        std::int64_t integer;
        double real;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"true", true, 1, 1.0, std::nullopt},
        {"false", false, 0, 0.0, std::nullopt},
        {"42", true, 42, 42.0, std::nullopt},
        {"0", false, 0, 0.0, std::nullopt},
        {"-7", true, -7, -7.0, std::nullopt},
        {"3.9", true, 3, 3.9, std::nullopt},
        {"-3.9", true, -3, -3.9, std::nullopt},
        {"0.0", false, 0, 0.0, std::nullopt},
        {"1e30", true, kMax, 1e30, std::nullopt},
        {"-1e30", true, kMin, -1e30, std::nullopt},
        {"18446744073709551615", true, kMax, 18446744073709551615.0, std::nullopt},
        {R"("true")", true, 0, 0.0, "true"},
        {R"("Yes")", true, 0, 0.0, "Yes"},
        {R"("yes")", true, 0, 0.0, "yes"},
        {R"("T")", true, 0, 0.0, "T"},
        {R"("Enabled")", false, 0, 0.0, "Enabled"},
        {R"("false")", false, 0, 0.0, "false"},
        {R"("N")", false, 0, 0.0, "N"},
        {R"("  +0012abc")", true, 12, 12.0, "  +0012abc"},
        {R"("-5")", true, -5, -5.0, "-5"},
        {R"("0")", false, 0, 0.0, "0"},
        {R"("000")", false, 0, 0.0, "000"},
        {R"("0.5")", false, 0, 0.5, "0.5"},
        {R"(" 2.5 dB")", true, 2, 2.5, " 2.5 dB"},
        {R"("")", false, 0, 0.0, ""},
        {R"("abc")", false, 0, 0.0, "abc"},
        {R"("99999999999999999999")", true, kMax, 99999999999999999999.0, "99999999999999999999"},
        {R"("-99999999999999999999")", true, kMin, -99999999999999999999.0, "-99999999999999999999"},
        {R"("9223372036854775807")", true, kMax, 9223372036854775807.0, "9223372036854775807"},
        {R"("-9223372036854775808")", true, kMin, -9223372036854775808.0, "-9223372036854775808"},
        {"null", false, 0, 0.0, std::nullopt},
        {"[1]", false, 0, 0.0, std::nullopt},
        {R"({"a":1})", false, 0, 0.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const JSON value = parse(c.json);
        EXPECT_EQ(boolValue(value), c.boolean);
        EXPECT_EQ(integerValue(value), c.integer);
        EXPECT_DOUBLE_EQ(doubleValue(value), c.real);
        EXPECT_EQ(stringValue(value), c.text);
    }
    // Absent reads as false, 0 and no text.
    EXPECT_FALSE(boolValue(nullptr));
    EXPECT_EQ(integerValue(nullptr), 0);
    EXPECT_EQ(doubleValue(nullptr), 0.0);
    EXPECT_EQ(stringValue(nullptr), std::nullopt);
}

TEST(PlatformJSON, MemberLookupTreatsTheWrongKindAsAbsent) {
    const JSON answer = parse(R"({"status":true,"data":{"contextID":"abc","nested":{"x":null},"text":"s"},"nil":null,
                                 "list":[1,2]})");
    EXPECT_EQ(stringValue(objectForKeyList(answer, {"data", "contextID"})), "abc");
    EXPECT_EQ(objectForKeyList(answer, {"data", "missing"}), nullptr);
    EXPECT_EQ(objectForKeyList(answer, {"missing", "contextID"}), nullptr);
    EXPECT_EQ(objectForKeyList(answer, {"data", "text", "x"}), nullptr);   // a string is not walked into
    EXPECT_EQ(objectForKeyList(answer, {"nil", "x"}), nullptr);            // nor a null
    EXPECT_EQ(objectForKeyList(answer, {"list", "0"}), nullptr);           // nor an array
    EXPECT_EQ(objectForKeyList(answer, {}), &answer);
    ASSERT_NE(objectForKeyList(answer, {"data", "nested", "x"}), nullptr);
    EXPECT_TRUE(objectForKeyList(answer, {"data", "nested", "x"})->is_null());

    ASSERT_NE(member(answer, "nil"), nullptr);  // JSON null is a value ...
    EXPECT_EQ(objectForKeyNotNull(answer, "nil"), nullptr);  // ... but not for objectForKeyNotNull
    EXPECT_NE(objectForKeyNotNull(answer, "status"), nullptr);
    EXPECT_EQ(objectForKeyNotNull(answer, "missing"), nullptr);

    const JSON array = parse("[1,2]");
    const JSON text = parse(R"("data")");
    EXPECT_EQ(member(array, "data"), nullptr);
    EXPECT_EQ(member(text, "data"), nullptr);
    EXPECT_EQ(member(nullptr, "data"), nullptr);
    EXPECT_EQ(objectForKeyList(array, {"data"}), nullptr);
    EXPECT_EQ(objectForKeyList(nullptr, {"data"}), nullptr);
    EXPECT_EQ(objectForKeyNotNull(text, "data"), nullptr);
    EXPECT_EQ(objectValue(member(answer, "list")), nullptr);
    EXPECT_NE(arrayValue(member(answer, "list")), nullptr);
    EXPECT_NE(objectValue(member(answer, "data")), nullptr);
    EXPECT_TRUE(boolValue(member(answer, "status")));
    EXPECT_FALSE(boolValue(member(answer, "data")));
}

TEST(PlatformJSON, ParsesObjectsAndArraysAndRejectsEverythingElse) {
    for (const std::string text : {"{}", "[]", "[1, \"x\", null, 2.5, true]", " {\"a\":{\"b\":[1,2.5,true]}} \n",
                                   "{\"s\":\"\\u00e9\\/\"}"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_TRUE(JSONSerialization::JSONObjectWithData(text, &error));
        EXPECT_TRUE(error.empty());
    }
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> bad = {
        {"empty", ""},
        {"blank", "   "},
        {"open brace", "{"},
        {"truncated member", "{\"a\":"},
        {"truncated array", "[1,2"},
        {"truncated string", "{\"a\":\"abc"},
        {"trailing garbage", "{\"a\":1}x"},
        {"trailing comma", "{\"a\":1,}"},
        {"single quotes", "{'a':1}"},
        {"bare word", "nul"},
        {"top-level string", "\"text\""},
        {"top-level number", "42"},
        {"top-level true", "true"},
        {"top-level null", "null"},
        {"invalid UTF-8", "[\"\xFF\"]"},
        {"HTML error page", "<html><body>500</body></html>"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(JSONSerialization::JSONObjectWithData(c.text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(JSONSerialization::JSONObjectWithData(c.text));  // no error slot: still no throw
    }
}

TEST(PlatformJSON, DictionaryParsingRejectsATopLevelArray) {
    std::string error;
    EXPECT_FALSE(JSONSerialization::JSONDictionaryWithData("[1,2]", &error));
    EXPECT_FALSE(error.empty());
    const auto object = JSONSerialization::JSONDictionaryWithData(R"({"status":true})");
    ASSERT_TRUE(object);
    EXPECT_TRUE(boolValue(member(*object, "status")));
}

TEST(PlatformJSON, DeepNestingIsRejectedWithoutOverflowingTheStack) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JSONSerialization::JSONObjectWithData(nested(JSONSerialization::kMaxDepth)));
    std::string error;
    EXPECT_FALSE(JSONSerialization::JSONObjectWithData(nested(JSONSerialization::kMaxDepth + 1), &error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
    EXPECT_FALSE(JSONSerialization::JSONObjectWithData(nested(1'000'000)));
    EXPECT_FALSE(JSONSerialization::JSONObjectWithData(std::string(1'000'000, '{')));
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(JSONSerialization::JSONObjectWithData("[\"" + std::string(5000, '[') + "\\\"\"]"));

    // A deep value built in code is refused by the serialiser rather than recursed into.
    JSON deep = JSON::array();
    JSON* innermost = &deep;
    for (int i = 0; i < 2 * JSONSerialization::kMaxDepth; ++i) {
        innermost->push_back(JSON::array());
        innermost = &innermost->back();
    }
    EXPECT_FALSE(JSONSerialization::dataWithJSONObject(deep));
}

TEST(PlatformJSON, SerialisesCompactlyAndRefusesWhatCannotBeSerialised) {
    const JSON body = {{"service", "sah.Device.Information"},
                       {"method", "createContext"},
                       {"parameters", {{"applicationName", "Kestrune"}, {"username", "admin"}, {"password", "a/b\"c"}}}};
    const auto data = JSONSerialization::dataWithJSONObject(body);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->find('\n'), std::string::npos);
    EXPECT_EQ(data->find(": "), std::string::npos);
    EXPECT_EQ(JSONSerialization::JSONObjectWithData(*data), body);

    EXPECT_TRUE(JSONSerialization::dataWithJSONObject(JSON::array({1, "two", nullptr})));
    EXPECT_FALSE(JSONSerialization::dataWithJSONObject(JSON("text")));
    EXPECT_FALSE(JSONSerialization::dataWithJSONObject(JSON(42)));
    EXPECT_FALSE(JSONSerialization::dataWithJSONObject(JSON(nullptr)));
    EXPECT_FALSE(JSONSerialization::dataWithJSONObject(JSON{{"bad", std::string("\xC3\x28")}}));
    EXPECT_FALSE(JSONSerialization::dataWithJSONObject(JSON{{std::string("\xFF"), 1}}));
    EXPECT_FALSE(JSONSerialization::dataWithJSONObject(JSON{{"nan", std::nan("")}}));
    EXPECT_FALSE(JSONSerialization::dataWithJSONObject(JSON::array({std::numeric_limits<double>::infinity()})));
}

}  // namespace
