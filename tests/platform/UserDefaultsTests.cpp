#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PlatformUserDefaultsTest : public ::testing::Test {
protected:
    TaskEnvironment env;
    fs::path dir;
    std::string file;
    std::string previousStandardPath;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kestrune-defaults-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = (dir / "nested" / "defaults.json").string();
        previousStandardPath = UserDefaults::standard().filePath();
        UserDefaults::setStandardFilePath(file);
    }

    void TearDown() override {
        UserDefaults::setStandardFilePath(previousStandardPath);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    void writeFile(const std::string& text) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(PlatformUserDefaultsTest, ValuesSurviveAReloadFromTheFile) {
    auto& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.filePath(), file);
    defaults.setInteger(2, "com.quillon.lindhaven.deviceListGrouping");
    defaults.setInteger(-9000000000, "big");
    defaults.setBool(true, "flag");
    defaults.setString("K\u00e4stner \"quoted\"", "text");
    defaults.setObject(JSON{{"list", {1, 2, 3}}, {"nested", {{"on", false}}}}, "json");
    defaults.setString("to be removed", "gone");
    defaults.removeObjectForKey("gone");
    defaults.setObject(JSON(), "nullRemoves");

    UserDefaults::setStandardFilePath(file);  // reads the file again
    UserDefaults fresh(file);
    for (UserDefaults* reader : {&UserDefaults::standard(), &fresh}) {
        EXPECT_EQ(reader->integerForKey("com.quillon.lindhaven.deviceListGrouping"), 2);
        EXPECT_EQ(reader->integerForKey("big"), -9000000000);
        EXPECT_TRUE(reader->boolForKey("flag"));
        EXPECT_EQ(reader->stringForKey("text"), "K\u00e4stner \"quoted\"");
        EXPECT_EQ(reader->objectForKey("json"), (JSON{{"list", {1, 2, 3}}, {"nested", {{"on", false}}}}));
        EXPECT_TRUE(reader->objectForKey("gone").is_null());
        EXPECT_FALSE(reader->stringForKey("gone").has_value());
        EXPECT_TRUE(reader->objectForKey("nullRemoves").is_null());
    }
    EXPECT_TRUE(fresh.synchronize());
}

TEST_F(PlatformUserDefaultsTest, MissingOrCorruptFileReadsAsEmptyAndIsReplacedOnTheNextChange) {
    const std::optional<std::string> contents[] = {
        std::nullopt, "", "{not json", "[1, 2, 3]", "\"text\"", "{\"a\": 1", std::string("\xff\xfe\0garbage", 10),
        std::string(100000, '['),  // nesting deep enough to overflow a recursive reader's stack
    };
    for (const auto& text : contents) {
        SCOPED_TRACE(text ? text->substr(0, 20) : "(no file)");
        fs::remove_all(dir);
        if (text) writeFile(*text);
        UserDefaults defaults(file);
        EXPECT_EQ(defaults.integerForKey("a"), 0);
        EXPECT_FALSE(defaults.boolForKey("a"));
        EXPECT_TRUE(defaults.objectForKey("a").is_null());

        defaults.setInteger(7, "a");
        UserDefaults reread(file);
        EXPECT_EQ(reread.integerForKey("a"), 7);
    }
}

TEST_F(PlatformUserDefaultsTest, ValuesOfAnotherKindAreCoercedOrReadAsAbsent) {
    writeFile(R"({
        "int": 42, "negative": -3, "float": 3.9, "true": true, "false": false,
        "digits": "  -17abc", "huge": "99999999999999999999", "hugeNumber": 1e300, "words": "abc",
        "yes": "YES", "trueText": "true", "enabled": "Enabled", "zeroes": "007", "zero": "0",
        "object": {"x": 1}, "array": [1], "null": null
    })");
    UserDefaults defaults(file);
    struct Case {
        const char* key;
        std::int64_t integer;
        bool boolean;
        std::optional<std::string> string;
    };
    const Case cases[] = {
        {"int", 42, true, "42"},
        {"negative", -3, true, "-3"},
        {"float", 3, true, "3.9"},
        {"true", 1, true, std::nullopt},
        {"false", 0, false, std::nullopt},
        {"digits", -17, true, "  -17abc"},
        {"huge", INT64_MAX, true, "99999999999999999999"},
        {"hugeNumber", INT64_MAX, true, "1e+300"},
        {"words", 0, false, "abc"},
        {"yes", 0, true, "YES"},
        {"trueText", 0, true, "true"},
        {"enabled", 0, false, "Enabled"},
        {"zeroes", 7, true, "007"},
        {"zero", 0, false, "0"},
        {"object", 0, false, std::nullopt},
        {"array", 0, false, std::nullopt},
        {"null", 0, false, std::nullopt},
        {"missing", 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaults.integerForKey(c.key), c.integer) << c.key;
        EXPECT_EQ(defaults.boolForKey(c.key), c.boolean) << c.key;
        EXPECT_EQ(defaults.stringForKey(c.key), c.string) << c.key;
    }
}

TEST_F(PlatformUserDefaultsTest, EveryChangeIsWrittenAtomicallyWithoutLeavingTemporaryFiles) {
    auto& defaults = UserDefaults::standard();
    for (int i = 0; i < 20; ++i) defaults.setInteger(i, "counter");
    defaults.removeObjectForKey("counter");
    defaults.setBool(false, "flag");
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"defaults.json"}));

    std::ifstream in(file);
    auto written = JSON::parse(in, nullptr, false);
    EXPECT_EQ(written, (JSON{{"flag", false}}));
}

TEST_F(PlatformUserDefaultsTest, UnwritableLocationKeepsValuesInMemoryOnly) {
    writeFile("{}");
    UserDefaults defaults((fs::path(file) / "below-a-file.json").string());  // a file stands where a folder must
    defaults.setInteger(5, "a");
    EXPECT_EQ(defaults.integerForKey("a"), 5);
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"defaults.json"}));
}

TEST_F(PlatformUserDefaultsTest, EnvironmentChoosesTheDefaultFile) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"KESTRUNE_DEFAULTS_FILE", "XDG_CONFIG_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    struct Case {
        const char* defaultsFile;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/explicit.json", "/xdg", "/home/u", "/tmp/explicit.json"},
        {nullptr, "/xdg", "/home/u", "/xdg/kestrune/defaults.json"},
        {"", "", "/home/u", "/home/u/.config/kestrune/defaults.json"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/kestrune/defaults.json"},
    };
    auto set = [](const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    };
    for (const auto& c : cases) {
        set("KESTRUNE_DEFAULTS_FILE", c.defaultsFile);
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(UserDefaults::defaultFilePath(), c.expected);
    }
    for (const auto& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

}  // namespace
