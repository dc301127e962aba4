#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/SanitizedBuild.h"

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

// A plain settings file that is there but cannot be read is kept aside as "<file>.unreadable", with one warning
// that names it and where it went; the values start empty and the next change writes a fresh file.
TEST_F(PlatformUserDefaultsTest, AFileThatCannotBeReadIsKeptAsideWithOneWarning) {
    enum class Made { File, UnreadableFile };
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
        {"no permission to read it", Made::UnreadableFile, "{\"a\": 1}", "it cannot be opened: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        writeFile(c.contents);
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
        fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(contentsOf(aside), c.contents);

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

// What stands at the settings path, as a write or a failed read could change it: every entry of the folders
// below `root`, its kind, permissions, contents and the target of a link.
std::map<std::string, std::string> entriesBelow(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::string what = "mode " + std::to_string(status.st_mode);
        if (S_ISLNK(status.st_mode)) what += " -> " + fs::read_symlink(entry.path()).string();
        entries[fs::relative(entry.path(), root).string()] = what;
    }
    return entries;
}

// What a defaults object made the settings of: the values it read, and what a change then did.
struct Seen {
    bool valuesRead = false;    // "a", "b" and "c" of the valid file
    bool changeKept = false;    // the new value reads back
    bool synchronized = false;  // written to the file
    std::vector<std::string> warnings;
};

const JSON kValid{{"a", 1}, {"b", "two"}, {"c", {{"d", true}}}};

Seen openAndChange(const std::string& path, std::vector<std::string>& warnings) {
    warnings.clear();
    UserDefaults defaults(path);
    Seen seen;
    seen.valuesRead = defaults.integerForKey("a") == 1 && defaults.stringForKey("b") == "two" &&
                      defaults.objectForKey("c") == kValid.at("c");
    defaults.setString("new", "k");
    seen.changeKept = defaults.stringForKey("k") == "new";
    seen.synchronized = defaults.synchronize();
    seen.warnings = warnings;
    return seen;
}

// The same in a child process whose file descriptors are used up while the file is read (and free again for the
// change): the read fails with EMFILE.
Seen openWithNoDescriptorLeft(const std::string& path, std::vector<std::string>& warnings) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const rlimit few{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &few);
        std::vector<int> spare;
        for (int fd; (fd = ::dup(ends[1])) >= 0;) spare.push_back(fd);
        warnings.clear();
        UserDefaults defaults(path);
        for (const int fd : spare) ::close(fd);
        Seen seen;
        seen.valuesRead = defaults.integerForKey("a") == 1;
        defaults.setString("new", "k");
        seen.changeKept = defaults.stringForKey("k") == "new";
        seen.synchronized = defaults.synchronize();
        std::string report = std::string(seen.valuesRead ? "1" : "0") + (seen.changeKept ? "1" : "0") +
                             (seen.synchronized ? "1" : "0");
        for (const auto& warning : warnings) report += "\n" + warning;
        [[maybe_unused]] const auto written = ::write(ends[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Seen seen;
    if (report.size() < 3) return seen;
    seen.valuesRead = report[0] == '1';
    seen.changeKept = report[1] == '1';
    seen.synchronized = report[2] == '1';
    std::istringstream lines(report.substr(3));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) seen.warnings.push_back(line);
    return seen;
}

// What stands at the settings path is respected: only a plain file that holds no settings is set aside (once,
// under a name of its own) and replaced. Anything else (a device, a FIFO, a folder) and a plain file whose read
// failed for a passing reason are left exactly as they are, with the settings kept for the run only and at most
// one warning; the file's values are all still there after a failed read. A write keeps the file's permissions
// and goes through a symbolic link to its target, the link staying a link.
class PlatformUserDefaultsPathTest : public PlatformUserDefaultsTest {
protected:
    enum class Expect { LeftAlone, Written, KeptAside };
    struct Case {
        const char* name;
        std::function<void(const fs::path& settings)> make;  // makes what stands at the path
        Expect expect;
        std::string warning;  // what the one warning says of it; empty: no warning
        bool noDescriptorLeft = false;
        mode_t mode = 0;  // the file's permissions to keep, when written
    };

    void check(const Case& c) {
        SCOPED_TRACE(c.name);
        const fs::path root = dir / "path";
        fs::remove_all(root);
        fs::create_directories(root / "settings");
        const fs::path settings = root / "settings" / "defaults.json";
        c.make(settings);
        const auto before = entriesBelow(root);
        const Seen seen = c.noDescriptorLeft ? openWithNoDescriptorLeft(settings.string(), warnings)
                                             : openAndChange(settings.string(), warnings);
        EXPECT_TRUE(seen.changeKept) << "the settings last for the run at least";
        const auto after = entriesBelow(root);
        switch (c.expect) {
            case Expect::LeftAlone:
                EXPECT_FALSE(seen.valuesRead);
                EXPECT_FALSE(seen.synchronized);
                EXPECT_EQ(after, before) << "nothing renamed, replaced or added";
                break;
            case Expect::Written: {
                EXPECT_TRUE(seen.valuesRead);
                EXPECT_TRUE(seen.synchronized);
                EXPECT_EQ(after.size(), before.size()) << "nothing renamed, no temporary file left";
                for (const auto& [name, what] : before) {
                    // The file written through a link changed its contents, not its kind or permissions.
                    EXPECT_EQ(after.count(name) ? after.at(name) : "(gone)", what) << name;
                }
                JSON expected = kValid;
                expected["k"] = "new";
                EXPECT_EQ(JSON::parse(contentsOf(settings), nullptr, false), expected);
                if (c.mode) {
                    EXPECT_EQ(fs::status(settings).permissions(), static_cast<fs::perms>(c.mode));
                }
                break;
            }
            case Expect::KeptAside: {
                EXPECT_FALSE(seen.valuesRead);
                EXPECT_TRUE(seen.synchronized);
                auto expected = before;
                expected["settings/defaults.json.unreadable"] = before.at("settings/defaults.json");
                expected["settings/defaults.json"] = "mode " + std::to_string(S_IFREG | 0600);  // a new file
                EXPECT_EQ(after, expected);
                EXPECT_EQ(JSON::parse(contentsOf(settings), nullptr, false), (JSON{{"k", "new"}}));
                break;
            }
        }
        if (c.warning.empty()) {
            EXPECT_EQ(seen.warnings, std::vector<std::string>{});
        } else {
            ASSERT_EQ(seen.warnings.size(), 1u);
            EXPECT_NE(seen.warnings[0].find(c.warning), std::string::npos) << seen.warnings[0];
        }
        if (c.noDescriptorLeft || c.expect == Expect::LeftAlone) {
            // The next run, with the file readable, finds every value it had.
            if (fs::is_regular_file(settings)) {
                EXPECT_EQ(JSON::parse(contentsOf(settings), nullptr, false), kValid);
            }
        }
    }

    static void writeValid(const fs::path& path) { std::ofstream(path, std::ios::binary) << kValid.dump(); }
};

TEST_F(PlatformUserDefaultsPathTest, WhatStandsAtThePathIsRespected) {
    const std::string leftAlone = "it is left as it is, and the settings start from their defaults and last for "
                                  "this run only";
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, Expect::LeftAlone,
         "(it is a FIFO); " + leftAlone},
        {"a folder",
         [](const fs::path& p) {
             fs::create_directories(p / "inside");
             writeValid(p / "inside" / "keep.json");
         },
         Expect::LeftAlone, "(it is a folder); " + leftAlone},
        {"a link to a FIFO",
         [](const fs::path& p) {
             ASSERT_EQ(::mkfifo((p.parent_path() / "fifo").c_str(), 0644), 0);
             fs::create_symlink("fifo", p);
         },
         Expect::LeftAlone, "(it is a FIFO); " + leftAlone},
        {"a symbolic link to a settings file elsewhere",
         [](const fs::path& p) {
             fs::create_directories(p.parent_path().parent_path() / "real");
             writeValid(p.parent_path().parent_path() / "real" / "settings.json");
             fs::create_symlink("../real/settings.json", p);
         },
         Expect::Written, ""},
        {"a 0600 file",
         [](const fs::path& p) {
             writeValid(p);
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
         },
         Expect::Written, "", false, 0600},
        {"a 0640 file",
         [](const fs::path& p) {
             writeValid(p);
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         },
         Expect::Written, "", false, 0640},
        {"a read failing with EMFILE", [](const fs::path& p) { writeValid(p); }, Expect::LeftAlone,
         "cannot be read (it cannot be opened: Too many open files); " + leftAlone, true},
        {"a corrupt file", [](const fs::path& p) { std::ofstream(p) << "{\"a\": 1"; }, Expect::KeptAside,
         "(it does not hold a JSON object); it is kept as "},
    };
    for (const auto& c : cases) check(c);
}

// Devices are made as root only: the cases are skipped elsewhere, with the reason.
TEST_F(PlatformUserDefaultsPathTest, ADeviceAtThePathIsLeftAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a character device (mknod) takes root";
    const fs::path probe = dir / "probe";
    fs::create_directories(dir);
    if (::mknod(probe.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) != 0)
        GTEST_SKIP() << "mknod is refused here: " << std::strerror(errno);
    const std::string leftAlone = "it is left as it is, and the settings start from their defaults and last for "
                                  "this run only";
    const Case cases[] = {
        {"a character device (zero)",
         [](const fs::path& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 5)), 0); },
         Expect::LeftAlone, "(it is a device); " + leftAlone},
        // The null device is the usual way to keep no settings: nothing to warn of.
        {"a null device",
         [](const fs::path& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0); },
         Expect::LeftAlone, ""},
        {"a link to a null device",
         [](const fs::path& p) {
             ASSERT_EQ(::mknod((p.parent_path() / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
             fs::create_symlink("null", p);
         },
         Expect::LeftAlone, ""},
    };
    for (const auto& c : cases) check(c);
}

// The settings file the defaults make is their user's alone, whatever the umask: a first one, and one made after
// an unreadable file was set aside (which keeps the permissions it had).
TEST_F(PlatformUserDefaultsTest, ANewSettingsFileIsTheOwnersAlone) {
    struct UsualUmask {  // the common umask for the test, the process's own again after it
        mode_t before = ::umask(022);
        ~UsualUmask() { ::umask(before); }
    } usualUmask;
    struct Case {
        const char* name;
        std::optional<std::string> before;  // what stands at the path first; nothing: no file, nor its folder
    };
    const Case cases[] = {{"a first file", std::nullopt}, {"a file after an unreadable one", "{\"a\": 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        if (c.before) {
            writeFile(*c.before);
            ::chmod(file.c_str(), 0644);
        }
        UserDefaults defaults(file);
        defaults.setInteger(3, "a");
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(UserDefaults(file).integerForKey("a"), 3);
        if (c.before) {
            ASSERT_EQ(::stat((file + ".unreadable").c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0644u) << "the file set aside keeps its permissions";
        }
    }
}

// A write keeps the file's group as well as its permissions: a writer in the file's group gives it back; a
// writer outside it cannot, and the file is still written (in the writer's group); root keeps the owner too.
// Each write runs in a child process that takes the writer's ids, so the test needs root to make them.
TEST_F(PlatformUserDefaultsTest, AWriteKeepsTheFilesGroupAndPermissions) {
    if (::geteuid() != 0) GTEST_SKIP() << "writing as other users (setuid, setgid, setgroups) takes root";
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    constexpr gid_t kShared = 50;  // the group the settings are shared with
    // What the child answers: 0 when it read the values and wrote the change without a warning.
    enum : int { kWritten = 0, kNotRead = 1, kNotWritten = 2, kWarned = 3, kNoIds = 4, kUnreachable = 5 };
    struct Case {
        const char* name;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t mode;
        uid_t writer;  // 0: root, as the test runs
        std::vector<gid_t> writerGroups;
        uid_t ownerAfter;
        gid_t groupAfter;
    };
    const Case cases[] = {
        {"a writer in the file's group", 0, kShared, 0660, kNobody, {kShared}, kNobody, kShared},
        {"a writer outside the file's group", kNobody, kShared, 0640, kNobody, {}, kNobody, kNogroup},
        {"root writing someone's file", kNobody, kShared, 0640, 0, {}, kNobody, kShared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        writeFile(kValid.dump());
        const fs::path folder = fs::path(file).parent_path();
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);  // the writer makes its temporary file there
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            if (c.writer != 0 && (::setgroups(c.writerGroups.size(), c.writerGroups.data()) != 0 ||
                                  ::setgid(kNogroup) != 0 || ::setuid(c.writer) != 0))
                ::_exit(kNoIds);
            if (::access(folder.c_str(), W_OK | X_OK) != 0) ::_exit(kUnreachable);
            warnings.clear();
            UserDefaults defaults(file);
            if (defaults.integerForKey("a") != 1) ::_exit(kNotRead);
            defaults.setString("new", "k");
            if (!defaults.synchronize()) ::_exit(kNotWritten);
            ::_exit(warnings.empty() ? kWritten : kWarned);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        if (WEXITSTATUS(status) == kNoIds) GTEST_SKIP() << "this system refuses to change the ids of a process";
        if (WEXITSTATUS(status) == kUnreachable)
            GTEST_SKIP() << "the temporary folder " << dir << " cannot be reached by another user";
        ASSERT_EQ(WEXITSTATUS(status), kWritten);

        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_gid, c.groupAfter);
        EXPECT_EQ(after.st_uid, c.ownerAfter);
        JSON expected = kValid;
        expected["k"] = "new";
        EXPECT_EQ(JSON::parse(contentsOf(file), nullptr, false), expected);
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{"defaults.json"}) << "no temporary file left";
    }
}

// How many file descriptors the process holds.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A read that fails closes what it opened, whether it fails with an error (here an I/O error) or by throwing (a
// file too big for the memory left). The settings are then left alone for the run.
TEST_F(PlatformUserDefaultsTest, AFailedReadClosesTheFile) {
    {
        // Reading the process's own memory from its start fails with EIO; the file is a plain one.
        const std::size_t before = openDescriptors();
        UserDefaults defaults("/proc/self/mem");
        EXPECT_EQ(openDescriptors(), before);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("(it cannot be read: Input/output error)"), std::string::npos) << warnings[0];
    }
    // The sanitizers reserve far more address space than a limit on it leaves room for.
    if (kestrune::testing::sanitizedBuild()) GTEST_SKIP() << "a limit on the address space does not work under a sanitizer";
    // The memory runs out in a child process whose address space is limited to a little more than it uses, while
    // it reads a (sparse) file larger than that.
    fs::create_directories(fs::path(file).parent_path());
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{64} << 20), 0);
        ::close(fd);
    }
    enum : int { kClosed = 0, kLeaked = 1, kReadWell = 2, kNoLimit = 3 };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (8 << 20);
        const rlimit tight{limit, limit};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &tight) != 0) ::_exit(kNoLimit);
        warnings.clear();
        const std::size_t before = openDescriptors();
        bool failed = false;
        {
            UserDefaults defaults(file);
            failed = warnings.size() == 1 && warnings[0].find("(it cannot be read: Cannot allocate memory)") !=
                                                 std::string::npos;
        }
        ::_exit(!failed ? kReadWell : openDescriptors() == before ? kClosed : kLeaked);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    if (WEXITSTATUS(status) == kNoLimit) GTEST_SKIP() << "the address space cannot be limited here";
    EXPECT_NE(WEXITSTATUS(status), kReadWell) << "the read did not run out of memory";
    EXPECT_EQ(WEXITSTATUS(status), kClosed);
}

}  // namespace
