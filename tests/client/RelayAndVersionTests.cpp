/*
 * Checks how the library passes its logging and analytics to the host, along with several small
 * helpers. The fixture installs a recording logger and a recording listener on the process-wide
 * KSLogger and KSAnalytics singletons in SetUp, and removes them in TearDown. Analytics is reset
 * on both sides, so every test starts without a remembered state. The other tests cover KSFormat
 * substitution, the version manager's feature flags and version comparison, lenient text readings,
 * and the one-time report for missing resources. The plain TEST cases use no fixture; the
 * resources test uses it only to capture the ERROR line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "client/KSVersionManager.h"
#include "platform/foundation/Bundle.h"
#include "support/KSAnalytics.h"
#include "support/KSFormat.h"
#include "support/KSLogger.h"
#include "support/KSResources.h"
#include "support/KSText.h"

using namespace kestrune;

namespace {

struct RecordingLogger : KSClientLogger {
    // Each entry pairs a channel with a line, so a test can check which method a line was sent to
    // and also its exact formatted text.
    std::vector<std::pair<std::string, std::string>> lines;  // (channel, line)
    void ks_logDebug(const std::string& l) override { lines.emplace_back("debug", l); }
    void ks_logInfo(const std::string& l) override { lines.emplace_back("info", l); }
    void ks_logError(const std::string& l) override { lines.emplace_back("error", l); }
};

struct RecordingListener : KSClientListener {
    // States and actions are kept in separate vectors, so duplicate filtering of states can be
    // checked apart from actions, which are never filtered.
    std::vector<std::string> states, actions;
    void reportAnalyticsState(const std::string& p) override { states.push_back(p); }
    void reportAnalyticsAction(const std::string& p) override { actions.push_back(p); }
};

class ClientRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both objects are singletons shared by every test in the process; attaching here is what
        // lets this fixture's recorders see the lines.
        KSLogger::sharedInstance()->setClientLogger(logger);
        KSAnalytics::configureWithClientListener(listener);
        // Reset clears the last reported state; otherwise a state left over from an earlier test
        // could be filtered as a duplicate of the first report here.
        KSAnalytics::sharedInstance()->reset();
    }
    void TearDown() override {
        // Detaching stops later tests from writing into this fixture's recorders after it is gone.
        KSLogger::sharedInstance()->setClientLogger(nullptr);
        KSAnalytics::configureWithClientListener(nullptr);
        KSAnalytics::sharedInstance()->reset();
    }
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

// Five calls produce only three host lines: the VERBOSE line never reaches the host logger, and
// level 7 matches none of the routed levels, so it is dropped without an error. Every line has the
// form "LEVEL: function. message".
TEST_F(ClientRelayTest, LevelsRouteToTheirChannelAndVerboseStaysInside) {
    auto log = KSLogger::sharedInstance();
    log->logWithLevel(KSLogLevelVerbose, "F", "verbose");
    log->logWithLevel(KSLogLevelDebug, "-[KSClient cancelWLANSetup]", "Cancelling WLAN setup wizard");
    log->logWithLevel(KSLogLevelInfo, "F", "info");
    log->logWithLevel(KSLogLevelError, "F", "error");
    log->logWithLevel(7, "F", "nowhere");
    ASSERT_EQ(logger->lines.size(), 3u);
    EXPECT_EQ(logger->lines[0],
              std::make_pair(std::string("debug"),
                             std::string("DEBUG: -[KSClient cancelWLANSetup]. Cancelling WLAN setup wizard")));
    EXPECT_EQ(logger->lines[1].first, "info");
    EXPECT_EQ(logger->lines[1].second, "INFO: F. info");
    EXPECT_EQ(logger->lines[2].second, "ERROR: F. error");
}

// The macro takes its function name from the caller; inside a gtest body that is TestBody. The
// secret is registered before the call and removed after it, and the expected line must not
// contain it anywhere.
TEST_F(ClientRelayTest, MacrosNameTheCallingFunctionAndMaskSecrets) {
    auto log = KSLogger::sharedInstance();
    log->addSecret("s3cret-pass");
    KSLogDebug("Storing gateway credentials, username=%@ password=%@", "admin", "s3cret-pass");
    log->removeSecret("s3cret-pass");
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_NE(logger->lines[0].second.find("DEBUG: "), std::string::npos);
    EXPECT_NE(logger->lines[0].second.find("TestBody. Storing gateway credentials, username=admin"),
              std::string::npos);
    EXPECT_EQ(logger->lines[0].second.find("s3cret-pass"), std::string::npos);
}

// With both host objects detached, a log line and a state report are dropped with no failure, so
// the recorders stay empty.
TEST_F(ClientRelayTest, WithoutHostObjectsNothingIsSentAndNothingFails) {
    KSLogger::sharedInstance()->setClientLogger(nullptr);
    KSAnalytics::configureWithClientListener(nullptr);
    KSLogDebug("dropped");
    KSAnalytics::sharedInstance()->reportState("DeviceList");
    EXPECT_TRUE(logger->lines.empty());
    EXPECT_TRUE(listener->states.empty());
}

// VERBOSE lines go only to the in-process receiver, formatted and masked like the others; with none set the
// macro does not even evaluate its arguments.
TEST_F(ClientRelayTest, VerboseLinesReachOnlyTheInProcessReceiver) {
    auto log = KSLogger::sharedInstance();
    std::vector<std::string> verbose;
    log->setVerboseLineReceiver([&verbose](const std::string& line) { verbose.push_back(line); });
    log->addSecret("s3cret-pass");
    KSLogVerbose("Set-Cookie contents: %@", "session=s3cret-pass");
    log->logWithLevel(KSLogLevelVerbose, "F", "direct");
    log->removeSecret("s3cret-pass");
    log->setVerboseLineReceiver(nullptr);
    int evaluated = 0;
    // The counter proves that the argument is not evaluated once the receiver is cleared; had it
    // been evaluated, evaluated would be 1.
    KSLogVerbose("dropped %d", ++evaluated);
    log->logWithLevel(KSLogLevelVerbose, "F", "dropped");

    EXPECT_TRUE(logger->lines.empty());  // the host never gets them
    ASSERT_EQ(verbose.size(), 2u);
    // rfind with position 0 only matches at the start, so this is a prefix check.
    EXPECT_EQ(verbose[0].rfind("VERBOSE: ", 0), 0u) << verbose[0];
    EXPECT_NE(verbose[0].find("TestBody. Set-Cookie contents: session="), std::string::npos) << verbose[0];
    EXPECT_EQ(verbose[0].find("s3cret-pass"), std::string::npos) << verbose[0];
    EXPECT_EQ(verbose[1], "VERBOSE: F. direct");
    EXPECT_EQ(evaluated, 0);
}

// Five reports give four states. The second DeviceList repeats the last state and is filtered.
// DeviceList after DeviceDetails differs from the last state and is sent. After reset nothing is
// remembered, so DeviceList goes out again. Every sent path gets the same fixed prefix.
TEST_F(ClientRelayTest, StatesArePrefixedAndRepeatsFiltered) {
    auto analytics = KSAnalytics::sharedInstance();
    analytics->reportState("DeviceList");
    analytics->reportState("DeviceList");
    analytics->reportState("DeviceList/DeviceDetails");
    analytics->reportState("DeviceList");
    analytics->reset();
    analytics->reportState("DeviceList");
    EXPECT_EQ(listener->states,
              (std::vector<std::string>{"Internet/Harbex/DeviceList", "Internet/Harbex/DeviceList/DeviceDetails",
                                        "Internet/Harbex/DeviceList", "Internet/Harbex/DeviceList"}));
    bool filteredLogged = false;
    // The filtered repeat is written to the logger on some channel; only its text is checked.
    for (auto& [channel, line] : logger->lines)
        filteredLogged |= line.find("Filter duplicated state: DeviceList") != std::string::npos;
    EXPECT_TRUE(filteredLogged);
}

// Two identical Back actions are both sent. An empty action, a missing state, or an empty state
// sends nothing, and the empty state leaves currentState unset. The test expects exactly three
// info lines from these five calls.
TEST_F(ClientRelayTest, ActionsAreNeverFilteredAndEmptyInputSendsNothing) {
    auto analytics = KSAnalytics::sharedInstance();
    analytics->reportAction("Back", "DeviceList");
    analytics->reportAction("Back", "DeviceList");
    analytics->reportAction("", "DeviceList");
    analytics->reportAction("Back", std::nullopt);
    analytics->reportState("");
    EXPECT_EQ(listener->actions,
              (std::vector<std::string>{"Internet/Harbex/DeviceList/Back", "Internet/Harbex/DeviceList/Back"}));
    EXPECT_TRUE(listener->states.empty());
    EXPECT_FALSE(analytics->currentState().has_value());
    int infoLines = 0;
    for (auto& [channel, line] : logger->lines) infoLines += channel == "info";
    EXPECT_EQ(infoLines, 3);
}

TEST(ClientFormatTest, SubstitutesWithoutInterpretingArguments) {
    // Arguments are inserted verbatim: the "%" and "%@" inside the third argument are not expanded
    // again.
    EXPECT_EQ(KSFormat("%@: %s. %@", "DEBUG", "f", "100% %@ sure"), "DEBUG: f. 100% %@ sure");
    // printf-style conversions work beside %@, and %% gives a single percent sign.
    EXPECT_EQ(KSFormat("retry after delay [%.1f], count %ld, %lu%%", 5.0, 2, 3u), "retry after delay [5.0], count 2, 3%");
    // %f without a precision prints six decimals.
    EXPECT_EQ(KSFormat("timeout %f", 10.0), "timeout 10.000000");
    // A placeholder with no matching argument becomes "(null)".
    EXPECT_EQ(KSFormat("missing %@ and %@", "one"), "missing one and (null)");
}

// A model number and a firmware version, followed by the expected result of each feature flag in
// the order they are checked below.
struct VersionCase {
    const char* name;
    std::uint64_t model;
    std::optional<std::string> version;
    bool wlan, booster, deviceList, wlanTest, smartPairing, led;
};

// "09.00.24" against "09.00.23" for model 0 switches the first two flags, while deviceList and
// wlanTest stay true. The model 3 case has every flag false even on a high version. Model 4, a
// missing version and a non-numeric version all keep only deviceList and wlanTest.
TEST(ClientVersionManagerTest, FlagsByModelAndFirmware) {
    const VersionCase cases[] = {
        {"orion at setup minimum", 0, "09.00.24", true, true, true, true, false, false},
        {"orion below setup minimum", 0, "09.00.23", false, false, true, true, false, false},
        {"orion with smart pairing", 0, "09.02.00", true, true, true, true, true, false},
        {"orion with led", 0, "10.01.14", true, true, true, true, true, true},
        {"zenith at minimum", 1, "10.00.16", true, false, true, true, true, false},
        {"median at led minimum", 2, "10.01.14", true, false, true, true, true, true},
        {"median below", 2, "10.00.15", false, false, true, true, false, false},
        {"petite supports nothing", 3, "99.99.99", false, false, false, false, false, false},
        {"unknown model", 4, "99.99.99", false, false, true, true, false, false},
        {"no version", 0, std::nullopt, false, false, true, true, false, false},
        {"non-numeric version", 1, "beta", false, false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KSVersionManager m(c.model, c.version);
        EXPECT_EQ(m.wlanSetupSupported(), c.wlan);
        EXPECT_EQ(m.boosterSetupSupported(), c.booster);
        EXPECT_EQ(m.deviceListFlowSupported(), c.deviceList);
        EXPECT_EQ(m.wlanTestFlowSupported(), c.wlanTest);
        EXPECT_EQ(m.meshelSmartPairingSupported(), c.smartPairing);
        EXPECT_EQ(m.harbexLEDStatusSupported(), c.led);
    }
}

// compareVersion gives -1, 0 or 1 and compares components as numbers. Leading zeros do not count,
// and a missing component counts as zero, so "9.2" equals "09.02.00", "10" is below "10.00.16",
// and a trailing ".0" changes nothing. "24b" reads as 24. A null or empty version compares as 0.
TEST(ClientVersionManagerTest, CompareVersionTable) {
    struct Row {
        std::optional<std::string> a, b;
        std::int64_t expected;
    };
    const Row rows[] = {
        {"10.01.14", "10.00.16", 1}, {"9.2", "09.02.00", 0},       {"10", "10.00.16", -1},
        {"10.0.16.1", "10.00.16", 1}, {"10.01.14.0", "10.01.14", 0}, {"24b", "24", 0},
        {std::nullopt, "0", 0},       {"", "0.0", 0},               {std::nullopt, "1", -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.a.value_or("(null)") + " vs " + r.b.value_or("(null)"));
        EXPECT_EQ(KSVersionManager::compareVersion(r.a, r.b), r.expected);
    }
    // With no second argument the check is false, even against "99".
    EXPECT_FALSE(KSVersionManager::checkCurrentVersion("99", std::nullopt));
}

TEST(ClientTextTest, LenientReadings) {
    // Leading spaces are skipped, then a sign and digits are read until the first non-digit; with
    // no digits the result is 0.
    EXPECT_EQ(ks_integerValue("  -42abc"), -42);
    EXPECT_EQ(ks_integerValue("abc"), 0);
    // Values out of range clamp to the int64 limits instead of wrapping.
    EXPECT_EQ(ks_integerValue("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(ks_integerValue("-99999999999999999999"), INT64_MIN);
    EXPECT_TRUE(ks_boolValue("true"));
    // " +007" reads as a nonzero number, so it is true; "Enabled" is not "true" and not a nonzero
    // number, so it is false, and "000" is zero.
    EXPECT_TRUE(ks_boolValue(" +007"));
    EXPECT_FALSE(ks_boolValue("Enabled"));
    EXPECT_FALSE(ks_boolValue("000"));
    EXPECT_EQ(countOccurencesOfSubstring("http://%@/%@", "%@"), 2u);
    // Occurrences are counted without overlap: "aaaa" holds "aa" twice, not three times.
    EXPECT_EQ(countOccurencesOfSubstring("aaaa", "aa"), 2u);
}

// Resources the library cannot find are told to the app once, as one ERROR line through its logger that names
// the folders looked in and KESTRUNE_RESOURCES, and says whether the folder is missing or which files are missing
// in it; a read before the app has set its logger does not use that up.
TEST_F(ClientRelayTest, MissingResourcesAreOneErrorLineNamingWhereTheLibraryLooked) {
    namespace fs = std::filesystem;
    // The process id keeps the folder apart from other runs, and remove_all clears anything left
    // by an earlier run with the same id.
    const fs::path dir = fs::temp_directory_path() / ("ks-resources-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "partial");
    fs::create_directories(dir / "complete");
    // "partial" gets only Info.json, and "complete" gets both files the report looks for.
    std::ofstream(dir / "partial" / "Info.json") << R"({"KSFrameworkVersion":"1.0.0"})";
    std::ofstream(dir / "complete" / "Info.json") << R"({"KSFrameworkVersion":"1.0.0"})";
    std::ofstream(dir / "complete" / "KSLocalizable.strings") << R"("k" = "v";)";
    const std::string empty = (dir / "empty").string();
    const std::string partial = (dir / "partial").string();

    platform::Bundle emptyBundle(empty);
    // The last argument picks the wording of the message: false gives "(KESTRUNE_RESOURCES is not
    // set)" and true gives "(the folder KESTRUNE_RESOURCES names)", as the expected texts below
    // show.
    KSMissingResourcesReport report(emptyBundle, {"/opt/build/resources", empty}, false);
    EXPECT_EQ(report.missingFiles(), (std::vector<std::string>{"Info.json", "KSLocalizable.strings"}));
    KSLogger::sharedInstance()->setClientLogger(nullptr);
    // A check with no logger attached must not use up the single report; the next check, with the
    // logger attached, writes the line, and the check after that writes nothing.
    report.check();  // no one to tell yet
    KSLogger::sharedInstance()->setClientLogger(logger);
    report.check();
    report.check();
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_EQ(logger->lines[0].first, "error");
    EXPECT_EQ(logger->lines[0].second,
              "ERROR: KSFrameworkBundle. The library's resources are not found: looked in \"/opt/build/resources\" and \"" +
                  empty + "\" (KESTRUNE_RESOURCES is not set), and the folder \"" + empty +
                  "\" is there but Info.json and KSLocalizable.strings are missing in it. Every text shows its key "
                  "and the framework version is empty until KESTRUNE_RESOURCES names the folder that holds them "
                  "(share/kestrune/resources under the prefix the library is installed in).");

    // The folder KESTRUNE_RESOURCES names, with its strings table missing.
    logger->lines.clear();
    platform::Bundle partialBundle(partial);
    // Only the strings table is missing here, so the message names that one file.
    KSMissingResourcesReport named(partialBundle, {partial}, true);
    named.check();
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_NE(logger->lines[0].second.find("looked in \"" + partial + "\" (the folder KESTRUNE_RESOURCES names), "
                                           "and the folder \"" + partial +
                                           "\" is there but KSLocalizable.strings is missing in it."),
              std::string::npos)
        << logger->lines[0].second;

    // A folder that is not there is named as such, not as a folder without its files.
    logger->lines.clear();
    const std::string absent = (dir / "absent").string();
    platform::Bundle absentBundle(absent);
    // A folder that does not exist is reported as absent, not as empty.
    KSMissingResourcesReport nowhere(absentBundle, {absent}, true);
    nowhere.check();
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_NE(logger->lines[0].second.find("(the folder KESTRUNE_RESOURCES names), and the folder \"" + absent +
                                           "\" does not exist. Every text"),
              std::string::npos)
        << logger->lines[0].second;

    // Resources in place: nothing.
    logger->lines.clear();
    platform::Bundle completeBundle((dir / "complete").string());
    KSMissingResourcesReport found(completeBundle, {(dir / "complete").string()}, false);
    found.check();
    EXPECT_TRUE(found.missingFiles().empty());
    // The library's own bundle in this build has its resources.
    EXPECT_TRUE(KSFrameworkBundle().objectForInfoDictionaryKey("KSFrameworkVersion").has_value());
    EXPECT_TRUE(logger->lines.empty());
    // The temporary folders are removed at the end so the temp directory is left as it was found.
    fs::remove_all(dir);
}

}  // namespace
