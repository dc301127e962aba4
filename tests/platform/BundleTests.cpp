/*
 * Checks the resource layer: the strings-file parser StringsTable, the placeholder filler
 * formatLocalized, and Bundle, which reads an info dictionary, strings tables and an image
 * catalogue from a resources directory. Parser and formatter cases are table-driven, and each row
 * is traced by name so a failure names its row. Bundle tests build a fresh temporary directory for
 * each test and write only the files a case needs. A missing or broken resource is exercised by
 * leaving its file out or by writing bad content. The shipped framework bundle and the
 * environment-selected directory are checked against the real resources.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringsTable.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// --- strings file parsing ---

struct LookupCase {
    // Passed to SCOPED_TRACE, so a failing row is reported by this label instead of by loop index.
    const char* name;
    std::string text;
    std::string key;
    // nullopt means the key must be absent from the parsed table, which is distinct from a key
    // whose value is the empty string.
    std::optional<std::string> expected;
};

// Every text here must parse, and only the lookup result varies. The rows cover escapes, comments
// before, after and between tokens, unquoted words, a lone key that maps to itself, duplicates
// where the last one wins, and a leading byte order mark.
TEST(PlatformStringsTable, ParsesEntriesEscapesAndComments) {
    const std::vector<LookupCase> cases = {
        {"plain", R"("title" = "My devices";)", "title", "My devices"},
        {"blanks around tokens", "  \"a\"\t=\n\"b\"  ;  ", "a", "b"},
        {"escaped quote and backslash", R"("k" = "say \"hi\" \\ done";)", "k", "say \"hi\" \\ done"},
        {"newline and tab escapes", R"("k" = "one\ntwo\tthree";)", "k", "one\ntwo\tthree"},
        {"unicode escape", R"("k" = "caf\u00e9 \u20AC";)", "k", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"surrogate pair escape", R"("k" = "\uD83D\uDE00";)", "k", "\xF0\x9F\x98\x80"},
        {"UTF-8 text as is", "\"k\" = \"Gr\xC3\xBC\xC3\x9F" "e\";", "k", "Gr\xC3\xBC\xC3\x9F" "e"},
        {"block comment before", "/* a \"tricky\" = \"comment\"; */ \"k\" = \"v\";", "k", "v"},
        {"line comment after", "\"k\" = \"v\"; // \"x\" = \"y\";", "k", "v"},
        {"commented entry is absent", "// \"x\" = \"y\";\n\"k\" = \"v\";", "x", std::nullopt},
        {"comment between tokens", "\"k\" /* c */ = /* c */ \"v\" /* c */;", "k", "v"},
        {"comment markers inside a text", R"("k" = "http://example.com/*x*/";)", "k", "http://example.com/*x*/"},
        {"unquoted words", "key_1 = value.2;", "key_1", "value.2"},
        {"key alone stands for itself", "\"Done\";", "Done", "Done"},
        {"last duplicate wins", "\"k\" = \"1\";\n\"k\" = \"2\";", "k", "2"},
        {"empty value", R"("k" = "";)", "k", ""},
        {"placeholders kept", R"("k" = "Port %ld of %@";)", "k", "Port %ld of %@"},
        {"byte order mark skipped", "\xEF\xBB\xBF\"k\" = \"v\";", "k", "v"},
        {"missing key", R"("k" = "v";)", "other", std::nullopt},
        {"empty file", "", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // parse returns an empty optional on failure and writes the reason into error, so the
        // message is streamed into the assertion to show why a row failed.
        auto table = StringsTable::parse(c.text, &error);
        ASSERT_TRUE(table.has_value()) << error;
        // Comparing optionals checks presence and text in one step: an absent key must give
        // nullopt, not an empty string.
        EXPECT_EQ(table->lookup(c.key), c.expected);
    }
}

TEST(PlatformStringsTable, SyntaxErrorsFailTheWholeFileWithALine) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unterminated text", "\"a\" = \"b\";\n\"k\" = \"v;"},
        {"missing semicolon", "\"a\" = \"b\";\n\"k\" = \"v\" \"x\" = \"y\";"},
        {"missing equals", "\"a\" = \"b\";\n\"k\" \"v\";"},
        {"missing value", "\"a\" = \"b\";\n\"k\" = ;"},
        {"unterminated comment", "\"a\" = \"b\";\n/* open"},
        {"bad unicode escape", "\"a\" = \"b\";\n\"k\" = \"\\u12G4\";"},
        {"stray character", "\"a\" = \"b\";\n# not a comment"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(StringsTable::parse(text, &error).has_value());
        // Searching the message instead of comparing it whole leaves the wording free while
        // pinning the line number.
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

// --- placeholder filling ---

TEST(PlatformStringFormat, FillsPlaceholdersBySubstitution) {
    // values holds LocalizedArgument, which the rows build from texts, signed and unsigned
    // integers of several widths, and a bool.
    struct Case {
        const char* name;
        std::string text;
        std::vector<LocalizedArgument> values;
        std::string expected;
    };
    // Positional indices count from one: "%2$@ before %1$@" with {"one", "two"} gives "two before
    // one". A substituted value is inserted literally and never rescanned. A placeholder with no
    // matching value, or with a conversion the filler does not handle, stays in the output as
    // written.
    const std::vector<Case> cases = {
        {"object", "Connected to %@", {"Living room"}, "Connected to Living room"},
        {"integers", "Port %ld, line %d", {3, 12}, "Port 3, line 12"},
        {"negative and wide", "%ld|%lld|%lu", {-5, 9223372036854775807LL, 7u}, "-5|9223372036854775807|7"},
        {"positional", "%2$@ before %1$@", {"one", "two"}, "two before one"},
        {"positional integer", "%1$ld and %1$ld", {4}, "4 and 4"},
        {"percent sign", "100%% of %@", {"it"}, "100% of it"},
        {"value with a placeholder is not expanded", "%@ / %@", {"%@%d%n", "x"}, "%@%d%n / x"},
        {"missing value keeps the placeholder", "%@ and %@", {"a"}, "a and %@"},
        {"unknown conversions kept", "%x %f %n %", {"a"}, "%x %f %n %"},
        {"no placeholders", "Plain text", {"unused"}, "Plain text"},
        {"c string", "%s!", {"hi"}, "hi!"},
        {"bool", "%d", {true}, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatLocalized(c.text, c.values), c.expected);
    }
}

// --- the bundle ---

class PlatformBundleTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so concurrent runs and different
    // tests never share a folder. remove_all first clears leftovers from an interrupted earlier
    // run, and the images subfolder is ready for catalogue files.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ks-bundle-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "images");
    }
    // Deletes everything the test wrote, so no test sees another's files.
    void TearDown() override { fs::remove_all(dir_); }

    // relative is resolved under dir_. Binary mode keeps the bytes exactly as given, such as a
    // byte order mark or non-ASCII text. The stream is a temporary, so the file is flushed and
    // closed before write returns.
    void write(const std::string& relative, const std::string& content) {
        std::ofstream(dir_ / relative, std::ios::binary) << content;
    }

    fs::path dir_;
};

// Bundle::framework() reads the shipped resources, so these answers come from the real info file,
// strings table and image catalogue. An info key that is not present gives nullopt.
TEST_F(PlatformBundleTest, FrameworkBundleAnswersTheShippedResources) {
    auto& bundle = Bundle::framework();
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("KSFrameworkVersion"), "1.0.0");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleIdentifier"), "com.quillon.kestrune");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("NoSuchKey"), std::nullopt);

    // A missing key would come back as the key itself, so a text that differs from its key and is
    // not empty proves each shipped entry is present.
    for (const char* key : {"harbexOrion", "harbexZenith", "harbexMedian", "harbexPetite"}) {
        const std::string text = bundle.localizedString(key, "", "KSLocalizable");
        EXPECT_NE(text, key);
        EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(bundle.localizedString("harbexOrion", "", "KSLocalizable"), "Harbex Orion");

    // imagePath must lead to a file that exists, not just to a name listed in the catalogue.
    auto computer = bundle.imagePath("computer");
    ASSERT_TRUE(computer.has_value());
    EXPECT_TRUE(fs::is_regular_file(*computer)) << *computer;
    EXPECT_EQ(bundle.imagePath("noSuchImage"), std::nullopt);
}

TEST_F(PlatformBundleTest, ShippedStringsTableParses) {
    // A syntax error would silently turn every text into its key: catch it here.
    std::ifstream in(fs::path(Bundle::framework().resourcesDirectory()) / "KSLocalizable.strings");
    ASSERT_TRUE(in.good());
    // Reads the whole file through istreambuf_iterator so that every byte, including line ends,
    // reaches the parser unchanged.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto table = StringsTable::parse(text, &error);
    ASSERT_TRUE(table.has_value()) << error;
    // At least the four keys checked in the framework test must be there.
    EXPECT_GE(table->size(), 4u);
}

// An entry whose value is empty must return "" rather than fall back. A missing key returns the
// default when one is given, and the key itself when the default is empty. An unknown table name,
// or one that reaches outside the directory, counts as a missing table.
TEST_F(PlatformBundleTest, MissingKeysAnswerTheDefaultOrTheKey) {
    write("KSLocalizable.strings", "\"txtDone\" = \"Done\";\n\"empty\" = \"\";\n");
    Bundle bundle(dir_.string());
    EXPECT_EQ(bundle.localizedString("txtDone", "", "KSLocalizable"), "Done");
    EXPECT_EQ(bundle.localizedString("empty", "", "KSLocalizable"), "");
    EXPECT_EQ(bundle.localizedString("missingKey", "", "KSLocalizable"), "missingKey");
    EXPECT_EQ(bundle.localizedString("missingKey", "Fallback", "KSLocalizable"), "Fallback");
    EXPECT_EQ(bundle.localizedString("txtDone", "", "NoSuchTable"), "txtDone");
    EXPECT_EQ(bundle.localizedString("txtDone", "", "../KSLocalizable"), "txtDone");
}

// Each file is broken in its own way. The info file is a JSON array rather than an object, so the
// dictionary reads as an empty object. The strings file lacks its final semicolon, so the whole
// table is dropped and lookups give the key. In the catalogue, only string entries that stay
// inside the images folder resolve.
TEST_F(PlatformBundleTest, BrokenFilesCountAsEmpty) {
    write("Info.json", "[\"not\", \"an object\"]");
    write("KSLocalizable.strings", "\"txtDone\" = \"Done\"");  // no semicolon
    write("images/catalogue.json", "{\"ok\": \"ok.png\", \"number\": 3, \"escape\": \"../../etc/passwd\"}");
    Bundle bundle(dir_.string());
    EXPECT_TRUE(bundle.infoDictionary().is_object());
    EXPECT_TRUE(bundle.infoDictionary().empty());
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("KSFrameworkVersion"), std::nullopt);
    EXPECT_EQ(bundle.localizedString("txtDone", "", "KSLocalizable"), "txtDone");
    // A valid catalogue entry resolves relative to the images folder: "ok.png" becomes
    // dir_/images/ok.png.
    EXPECT_EQ(bundle.imagePath("ok"), (dir_ / "images" / "ok.png").string());
    EXPECT_EQ(bundle.imagePath("number"), std::nullopt);
    // A value that leads out of the images folder is refused just like a value that is not a
    // string.
    EXPECT_EQ(bundle.imagePath("escape"), std::nullopt);
}

// objectForInfoDictionaryKey answers only for string values, so the number and the null both read
// as absent.
TEST_F(PlatformBundleTest, InfoDictionaryValuesThatAreNotTextsAreAbsent) {
    write("Info.json", R"({"KSFrameworkVersion": 2, "Name": "x", "Null": null})");
    Bundle bundle(dir_.string());
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("KSFrameworkVersion"), std::nullopt);
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("Null"), std::nullopt);
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("Name"), "x");
}

// A directory that does not exist is not an error: each accessor answers as if its own file were
// missing.
TEST_F(PlatformBundleTest, MissingDirectoryAnswersNothing) {
    Bundle bundle((dir_ / "absent").string());
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("KSFrameworkVersion"), std::nullopt);
    EXPECT_EQ(bundle.localizedString("k", "", "KSLocalizable"), "k");
    EXPECT_EQ(bundle.imagePath("computer"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("loader", "gif"), std::nullopt);
}

// pathForResource joins the name and extension, and answers only for a regular file directly
// inside the directory.
TEST_F(PlatformBundleTest, PathForResourceFindsFilesOnly) {
    write("loader.gif", "GIF89a");
    Bundle bundle(dir_.string());
    EXPECT_EQ(bundle.pathForResource("loader", "gif"), (dir_ / "loader.gif").string());
    EXPECT_EQ(bundle.pathForResource("loader", "png"), std::nullopt);
    // With an empty extension the bare name is looked up; here that is the images folder, which is
    // refused because it is a directory.
    EXPECT_EQ(bundle.pathForResource("images", ""), std::nullopt);  // a directory
    EXPECT_EQ(bundle.pathForResource("../loader", "gif"), std::nullopt);
}

// The variable is saved first and restored at the end, so the test leaves the process environment
// as it found it. When it is set to a path, that path is the only directory searched. When it is
// empty or unset, the build-time KS_RESOURCES_DIR is used.
TEST_F(PlatformBundleTest, EnvironmentChoosesTheResourcesDirectory) {
    const char* previous = std::getenv("KESTRUNE_RESOURCES");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;

    ::setenv("KESTRUNE_RESOURCES", dir_.c_str(), 1);
    EXPECT_EQ(Bundle::defaultResourcesDirectory(), dir_.string());
    EXPECT_EQ(Bundle::searchedResourcesDirectories(), std::vector<std::string>{dir_.string()});
    EXPECT_TRUE(Bundle::resourcesDirectoryFromEnvironment());
    ::setenv("KESTRUNE_RESOURCES", "", 1);
    // An empty value is treated like no value at all.
    EXPECT_EQ(Bundle::defaultResourcesDirectory(), KS_RESOURCES_DIR);
    EXPECT_FALSE(Bundle::resourcesDirectoryFromEnvironment());
    ::unsetenv("KESTRUNE_RESOURCES");
    EXPECT_EQ(Bundle::defaultResourcesDirectory(), KS_RESOURCES_DIR);
    EXPECT_FALSE(Bundle::resourcesDirectoryFromEnvironment());
    // Without it: the build tree's folder first, then the installed one (once, when it is the same folder).
    const std::vector<std::string> buildThenInstalled =
        std::string(KS_RESOURCES_DIR) == KS_INSTALLED_RESOURCES_DIR
            ? std::vector<std::string>{KS_RESOURCES_DIR}
            : std::vector<std::string>{KS_RESOURCES_DIR, KS_INSTALLED_RESOURCES_DIR};
    EXPECT_EQ(Bundle::searchedResourcesDirectories(), buildThenInstalled);

    // If the variable was unset before, the unsetenv call above already left it that way.
    if (saved) ::setenv("KESTRUNE_RESOURCES", saved->c_str(), 1);
}

}  // namespace
