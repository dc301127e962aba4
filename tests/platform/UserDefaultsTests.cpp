#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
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
    std::vector<std::string> warnings;  // what the defaults warned of

    void SetUp() override {
        UserDefaults::setWarningSink([this](const std::string& line) { warnings.push_back(line); });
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
        UserDefaults::setWarningSink(nullptr);
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }

    static std::string contentsOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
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

// Root reads and writes whatever the permissions say: the cases made of permissions are left out when the
// process can still do what they forbid.
bool permissionsHold(const fs::path& path, int access) { return ::access(path.c_str(), access) != 0; }

// A settings file that is there but cannot be read is kept aside as "<file>.unreadable", with one warning that
// names it and where it went; the values start empty and the next change writes a fresh file.
TEST_F(PlatformUserDefaultsTest, AFileThatCannotBeReadIsKeptAsideWithOneWarning) {
    enum class Made { File, Folder, UnreadableFile };
    struct Case {
        const char* name;
        Made made;
        std::string contents;
        const char* reason;
    };
    const Case cases[] = {
        {"not JSON", Made::File, "{\"a\": 1", "it does not hold a JSON object"},
        {"not an object", Made::File, "[1, 2, 3]", "it does not hold a JSON object"},
        {"not text", Made::File, std::string("\xff\xfe\0garbage", 10), "it does not hold a JSON object"},
        {"a folder", Made::Folder, "", "it is a folder"},
        {"no permission to read it", Made::UnreadableFile, "{\"a\": 1}", "it cannot be opened: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        if (c.made == Made::Folder) {
            fs::create_directories(fs::path(file) / "inside");
        } else {
            writeFile(c.contents);
        }
        if (c.made == Made::UnreadableFile) {
            fs::permissions(file, fs::perms::none);
            if (!permissionsHold(file, R_OK)) continue;
        }
        warnings.clear();

        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.objectForKey("a").is_null());
        const std::string aside = file + ".unreadable";
        ASSERT_EQ(warnings, std::vector<std::string>{"warning: the settings file " + file + " cannot be read (" +
                                                     c.reason + "); it is kept as " + aside +
                                                     " and the settings start from their defaults"});
        EXPECT_FALSE(fs::exists(file));
        if (c.made == Made::Folder) {
            EXPECT_TRUE(fs::is_directory(fs::path(aside) / "inside"));
        } else {
            fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(contentsOf(aside), c.contents);
        }

        defaults.setInteger(7, "a");
        EXPECT_EQ(UserDefaults(file).integerForKey("a"), 7);
        EXPECT_EQ(warnings.size(), 1u) << warnings.back();
    }
}

// Each read that finds the file unreadable (a new defaults object, the standard defaults pointed at it, a reload)
// keeps it under a name of its own: an earlier one is never replaced. A missing or empty file is no warning.
TEST_F(PlatformUserDefaultsTest, KeptFilesNeverReplaceEachOtherAndAnEmptyFileIsNoWarning) {
    for (const char* nothing : {"", " \n"}) {
        writeFile(nothing);
        UserDefaults empty(file);
    }
    fs::remove(file);
    UserDefaults missing(file);
    EXPECT_EQ(warnings, std::vector<std::string>{});

    writeFile("first");
    UserDefaults defaults(file);
    writeFile("second");
    UserDefaults::setStandardFilePath(file);
    writeFile("third");
    UserDefaults::standard().reload();
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(contentsOf(file + ".unreadable"), "first");
    EXPECT_EQ(contentsOf(file + ".unreadable.1"), "second");
    EXPECT_EQ(contentsOf(file + ".unreadable.2"), "third");
    EXPECT_NE(warnings.back().find("it is kept as " + file + ".unreadable.2 "), std::string::npos) << warnings.back();
}

// Settings that cannot be written stay in memory, with one warning for the file however many changes fail.
TEST_F(PlatformUserDefaultsTest, AFileThatCannotBeWrittenWarnsOnce) {
    struct Case {
        const char* name;
        std::function<std::string()> make;  // answers the settings file
        std::function<bool()> holds;        // whether the case can be made here
    };
    const Case cases[] = {
        {"its folder cannot be made",
         [&] {
             writeFile("{}");
             return (fs::path(file) / "below-a-file.json").string();  // a file stands where a folder must be
         },
         [] { return true; }},
        {"the file is read-only",
         [&] {
             writeFile("{}");
             fs::permissions(file, fs::perms::owner_read);
             return file;
         },
         [&] { return permissionsHold(file, W_OK); }},
        {"the folder is read-only",
         [&] {
             fs::create_directories(fs::path(file).parent_path());
             fs::permissions(fs::path(file).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
             return file;
         },
         [&] { return permissionsHold(fs::path(file).parent_path(), W_OK); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::permissions(fs::path(file).parent_path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir);
        const std::string path = c.make();
        if (!c.holds()) continue;
        warnings.clear();
        UserDefaults defaults(path);
        defaults.setInteger(5, "a");
        defaults.setBool(true, "b");
        defaults.removeObjectForKey("c");
        EXPECT_FALSE(defaults.synchronize());
        EXPECT_EQ(defaults.integerForKey("a"), 5);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("warning: the settings cannot be written to " + path + " (", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find("); changes to them will not be kept"), std::string::npos) << warnings[0];
    }
}

}  // namespace
