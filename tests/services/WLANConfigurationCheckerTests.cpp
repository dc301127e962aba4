// The Wi-Fi configuration checker against the simulated gateway on the mock clock: which issues a configuration
// gives, in which order and how critical for each connection type; failed reads; a checker released meanwhile;
// and each fix's one request, its exact body, and what the next check reports after it worked, failed or was
// ignored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/KSServicesProvider.h"
#include "client/KSSession.h"
#include "gateway/GatewayTestSupport.h"
#include "gateway/KSFlowScope.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSON.h"
#include "services/KSWLANConfigurationChecker.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;
using JSON = nlohmann::json;

namespace {

// Call names that match request-log entries and target injected faults. WPS state and the
// interface settings are read by separate calls, changes go to separate calls again, and the
// combined view has its own call.
constexpr const char* kWPSRead = "NMC/Wifi:get";
constexpr const char* kSettingsRead = "NeMo/Intf/lan:getMIBs";
constexpr const char* kSettingsChange = "NeMo/Intf/lan:setWLANConfig";
constexpr const char* kWPSChange = "NMC/Wifi:setWPSEnable";
constexpr const char* kCombinedView = "NMC/Wifi:set";

// One band's access point: visible, up, WPA2 with the given passphrase and an empty WEP key.
// Building both bands from the same values makes them compare equal.
JSON accessPoint(const std::string& ssid, const std::string& passphrase) {
    return {{"SSID", ssid},
            {"SSIDAdvertisementEnabled", true},
            {"VAPStatus", "Up"},
            {"Security", {{"ModeEnabled", "WPA2-Personal"}, {"KeyPassPhrase", passphrase}, {"WEPKey", ""}}}};
}

/// Both bands alike, up and visible, WPS on: nothing to report.
JSON correctWifi() {
    // wl0 and wifi0_bcm are the 2.4 GHz band, wl1 and wifi1_bcm the 5 GHz band, as the modifiers
    // below use them.
    return {{"wlanvap", {{"wl0", accessPoint("Home", "lantern-42")}, {"wl1", accessPoint("Home", "lantern-42")}}},
            {"wlanradio", {{"wifi0_bcm", {{"PersistentEnable", true}}}, {"wifi1_bcm", {{"PersistentEnable", true}}}}},
            {"WPSEnable", true},
            {"ConfigurationMode", false}};
}

// Each modifier breaks one thing in place on a copy from correctWifi; a band counts as down only
// with both its access point status and its radio's persistent enable changed.
void wpsOff(JSON& w) { w["WPSEnable"] = false; }
void hidden24(JSON& w) { w["wlanvap"]["wl0"]["SSIDAdvertisementEnabled"] = false; }
void hidden5(JSON& w) { w["wlanvap"]["wl1"]["SSIDAdvertisementEnabled"] = false; }
void down24(JSON& w) {
    w["wlanvap"]["wl0"]["VAPStatus"] = "Down";
    w["wlanradio"]["wifi0_bcm"]["PersistentEnable"] = false;
}
void down5(JSON& w) {
    w["wlanvap"]["wl1"]["VAPStatus"] = "Down";
    w["wlanradio"]["wifi1_bcm"]["PersistentEnable"] = false;
}
// These four change only the 5 GHz band, so the bands' settings no longer match and the check
// reports type 0.
void differentName(JSON& w) { w["wlanvap"]["wl1"]["SSID"] = "Home-5G"; }
void differentPassphrase(JSON& w) { w["wlanvap"]["wl1"]["Security"]["KeyPassPhrase"] = "lantern-5"; }
void differentMode(JSON& w) { w["wlanvap"]["wl1"]["Security"]["ModeEnabled"] = "WPA2-WPA3-Personal"; }
void differentWEPKey(JSON& w) { w["wlanvap"]["wl1"]["Security"]["WEPKey"] = "wep-5"; }
// Applies six modifiers, one per issue type: wpsOff gives 3, hidden5 gives 4, down24 gives 1,
// down5 gives 2, differentName gives 0 and hidden24 gives 5, as the tables below confirm.
void allSix(JSON& w) {
    for (auto change : {wpsOff, hidden5, down24, down5, differentName, hidden24}) change(w);
}

/// Issues as "3! 4 1": the types in order, "!" after a critical one.
std::string describe(const KSWLANConfigurationIssues& issues) {
    // Joins the type numbers with spaces; an empty list gives "", which the correct-configuration
    // row expects.
    std::string out;
    for (const auto& issue : issues) {
        if (!out.empty()) out += " ";
        out += std::to_string(issue->type()) + (issue->isCritical() ? "!" : "");
    }
    return out;
}

// wifi() is read in SetUp before the simulator starts, so a subclass changes the gateway's
// starting Wi-Fi section by overriding it.
class ConfigurationCheckerFixture : public GatewayFixture {
protected:
    /// The Wi-Fi section the gateway starts with.
    virtual JSON wifi() const { return correctWifi(); }

    void SetUp() override {
        auto scenario = gatewaysim::loadScenario("typical-home");
        // Only the scenario's Wi-Fi section is replaced; the rest of the typical home stays as
        // loaded.
        scenario.document["wifi"] = wifi();
        sim.start(scenario);
        GatewayFixture::SetUp();
        // A fresh session per test; its connection type decides which issues come out critical, so
        // tests set it before checking.
        session = std::make_shared<KSSession>();
        checker = std::make_shared<KSWLANConfigurationChecker>(connector, session);
    }

    // onMainThread starts true and is ANDed on every callback, so one callback off the main thread
    // leaves it false.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        bool onMainThread = true;
        KSWLANConfigurationIssues issues;
        KSUILayerError error = KSUILayerErrorUnknown;
        int calls() const { return successes + failures; }
    };

    /// Runs one check to its end (and a while longer, to see that nothing else arrives).
    Outcome check() {
        Outcome outcome;
        checker->checkForIssuesWithSuccessHandler(
            [&outcome](const KSWLANConfigurationIssues& issues) {
                ++outcome.successes;
                outcome.issues = issues;
                outcome.onMainThread = outcome.onMainThread && platform::DispatchQueue::isMainThread();
            },
            [&outcome](KSUILayerError error) {
                ++outcome.failures;
                outcome.error = error;
                outcome.onMainThread = outcome.onMainThread && platform::DispatchQueue::isMainThread();
            });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return outcome.calls() > 0; }, 120.0));
        env.fastForwardBy(20.0);
        EXPECT_EQ(outcome.calls(), 1);
        EXPECT_TRUE(outcome.onMainThread);
        return outcome;
    }
    // Folds either outcome into one string, "failed " plus the error name or the describe text, so
    // each test compares a single value.
    std::string issuesFound() {
        auto outcome = check();
        return outcome.failures ? "failed " + stringFromKSUILayerError(outcome.error) : describe(outcome.issues);
    }

    std::shared_ptr<KSSession> session;
    std::shared_ptr<KSWLANConfigurationChecker> checker;
};

// --- which issues, in which order, how critical ---

struct ConfigurationRow {
    const char* name;
    // A null change leaves correctWifi as it is; expected is the describe string the check must
    // produce.
    void (*change)(JSON&);
    std::uint64_t connectionType;
    const char* expected;
};
// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const ConfigurationRow& row, std::ostream* os) { *os << row.name; }

class ConfigurationIssuesTest : public ConfigurationCheckerFixture,
                                public ::testing::WithParamInterface<ConfigurationRow> {
protected:
    // Reads the row during SetUp, so each instance starts the gateway with its own broken
    // configuration.
    JSON wifi() const override {
        JSON w = correctWifi();
        if (GetParam().change) GetParam().change(w);
        return w;
    }
};

// Besides the issues, the log must hold exactly one WPS read followed by one settings read; other
// calls are filtered out.
TEST_P(ConfigurationIssuesTest, FindsTheIssuesInOrderWithTheirSeverity) {
    session->setConnectionType(GetParam().connectionType);
    EXPECT_EQ(issuesFound(), GetParam().expected);
    // One read of each kind, WPS first.
    auto log = sim.requestLog();
    std::vector<std::string> reads;
    for (const auto& r : log)
        if (r.callName == kWPSRead || r.callName == kSettingsRead) reads.push_back(r.callName);
    EXPECT_EQ(reads, (std::vector<std::string>{kWPSRead, kSettingsRead}));
}

// On Wi-Fi, types 3, 4 and 2 come out critical; for Ethernet and for no chosen type none does. The
// same configuration thus gives "3! 4! 1 2! 0 5" or "3 4 1 2 0 5".
INSTANTIATE_TEST_SUITE_P(
    Checker, ConfigurationIssuesTest,
    ::testing::Values(
        ConfigurationRow{"Correct_WLAN", nullptr, KSMZConnectionTypeWLAN, ""},
        ConfigurationRow{"OnlyWPSOff_WLAN", wpsOff, KSMZConnectionTypeWLAN, "3!"},
        ConfigurationRow{"OnlyWPSOff_Ethernet", wpsOff, KSMZConnectionTypeEthernet, "3"},
        ConfigurationRow{"AllSix_WLAN", allSix, KSMZConnectionTypeWLAN, "3! 4! 1 2! 0 5"},
        ConfigurationRow{"AllSix_Ethernet", allSix, KSMZConnectionTypeEthernet, "3 4 1 2 0 5"},
        ConfigurationRow{"AllSix_NotChosen", allSix, KSMZConnectionTypeNotChosen, "3 4 1 2 0 5"},
        ConfigurationRow{"BothHidden_WLAN", [](JSON& w) { hidden24(w); hidden5(w); }, KSMZConnectionTypeWLAN, "4! 5"},
        ConfigurationRow{"BothDown_WLAN", [](JSON& w) { down24(w); down5(w); }, KSMZConnectionTypeWLAN, "1 2!"},
        ConfigurationRow{"NamesDiffer_WLAN", differentName, KSMZConnectionTypeWLAN, "0"},
        ConfigurationRow{"PassphrasesDiffer_WLAN", differentPassphrase, KSMZConnectionTypeWLAN, "0"},
        ConfigurationRow{"ModesDiffer_Ethernet", differentMode, KSMZConnectionTypeEthernet, "0"},
        ConfigurationRow{"WEPKeysDiffer_Ethernet", differentWEPKey, KSMZConnectionTypeEthernet, "0"},
        // Only the 2.4 GHz name hidden: the broadcast flags are not part of the comparison of the bands.
        ConfigurationRow{"Only24Hidden_Ethernet", hidden24, KSMZConnectionTypeEthernet, "5"}),
    [](const auto& info) { return std::string(info.param.name); });

// All six changes plus a differing 5 GHz WEP key, with no connection type set, so every issue is
// non-critical until a test sets one.
class ConfigurationCheckerTest : public ConfigurationCheckerFixture {
protected:
    JSON wifi() const override {
        JSON w = correctWifi();
        allSix(w);
        w["wlanvap"]["wl1"]["Security"]["WEPKey"] = "wep-5";
        return w;
    }
};

// Only the type-0 issue carries configuration data, and it holds the 5 GHz name, passphrase, mode
// and WEP key; every other issue has none.
TEST_F(ConfigurationCheckerTest, TheMergeIssueCarriesTheFiveGigahertzSettings) {
    auto outcome = check();
    ASSERT_EQ(describe(outcome.issues), "3 4 1 2 0 5");
    for (const auto& issue : outcome.issues) {
        const auto& data = issue->configurationData();
        if (issue->type() != KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch) {
            EXPECT_EQ(data, nullptr) << issue->description();
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->SSID(), "Home-5G");
        EXPECT_EQ(data->keyPassphrase(), "lantern-42");
        EXPECT_EQ(data->modeEnabled(), "WPA2-Personal");
        EXPECT_EQ(data->wepKey(), "wep-5");
    }
}

// Severity is read from the session when the issue is made, so changing the connection type
// afterwards leaves an existing issue as it was.
TEST_F(ConfigurationCheckerTest, SeverityIsDecidedWhenTheIssueIsMade) {
    session->setConnectionType(KSMZConnectionTypeWLAN);
    auto critical = checker->makeConfigurationIssueOfType(KSWLANConfigurationIssueTypeHidden_5GHz);
    session->setConnectionType(KSMZConnectionTypeEthernet);
    auto relaxed = checker->makeConfigurationIssueOfType(KSWLANConfigurationIssueTypeHidden_5GHz);
    EXPECT_TRUE(critical->isCritical());
    EXPECT_FALSE(relaxed->isCritical());
    // Unknown types are critical for an extender on Wi-Fi and have no name or analytics state.
    session->setConnectionType(KSMZConnectionTypeWLAN);
    auto unknown = checker->makeConfigurationIssueOfType(9);
    EXPECT_TRUE(unknown->isCritical());
    EXPECT_EQ(unknown->analyticsState(), std::nullopt);
    EXPECT_EQ(KSWLANConfigurationIssue::stringFromType(9), std::nullopt);
    // Connection types 0 and 3 have no severity checker.
    EXPECT_EQ(KSWLANConfigurationChecker::issueSeverityCheckerForConnectionType(0), nullptr);
    EXPECT_EQ(KSWLANConfigurationChecker::issueSeverityCheckerForConnectionType(3), nullptr);
}

// The provider makes the checker once and returns the same object again, built on the provider's
// own connector and session.
TEST(ConfigurationCheckerProvider, OneCheckerOnTheProvidersConnectorAndSession) {
    KSServicesProvider services;
    auto checker = services.configurationChecker();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(services.configurationChecker(), checker);
    EXPECT_EQ(checker->gatewayConnector(), services.gatewayConnector());
    EXPECT_EQ(checker->wizardSession(), services.session());
}

// setSkipped takes effect only on a non-critical issue, and description shows type name, critical
// and skipped as YES or NO. Type 0 sorts first and type 5 second, and each type has its own
// analytics state.
TEST(ConfigurationIssue, OnlyAnIssueThatIsNotCriticalCanBeSkipped) {
    KSWLANConfigurationIssue critical(KSWLANConfigurationIssueTypeNotActiveWPS, true);
    KSWLANConfigurationIssue optional(KSWLANConfigurationIssueTypeHidden_2_4GHz, false);
    critical.setSkipped(true);
    optional.setSkipped(true);
    EXPECT_FALSE(critical.isSkipped());
    EXPECT_TRUE(optional.isSkipped());
    EXPECT_EQ(critical.description(), "KSWLANConfigurationIssue: type: NotActiveWPS; critical: YES; skipped: NO");
    EXPECT_EQ(optional.description(), "KSWLANConfigurationIssue: type: Hidden_2_4GHz; critical: NO; skipped: YES");
    EXPECT_EQ(KSWLANConfigurationIssue(0, false).sortOrder(), 0u);
    EXPECT_EQ(KSWLANConfigurationIssue(5, false).sortOrder(), 1u);
    const std::pair<std::uint64_t, const char*> states[] = {
        {0, "MeshelInstallation/IssueResolution/ChannelsDiffer"}, {1, "MeshelInstallation/IssueResolution/24GhzInactive"},
        {2, "MeshelInstallation/IssueResolution/5GhzInactive"},   {3, "MeshelInstallation/IssueResolution/WpsInactive"},
        {4, "MeshelInstallation/IssueResolution/5GhzHidden"},     {5, "MeshelInstallation/IssueResolution/24GhzHidden"}};
    for (const auto& [type, state] : states) EXPECT_EQ(KSWLANConfigurationIssue(type, false).analyticsState(), state);
}

// --- failed reads ---

TEST_F(ConfigurationCheckerTest, AFailedWPSReadEndsTheCheckWithoutReadingTheSettings) {
    // An answer the checker cannot read ends the check as Unknown before any settings read goes
    // out.
    sim.injectFault(Fault::httpStatus(200).withJsonBody().on(kWPSRead));  // no "data": the answer cannot be read
    EXPECT_EQ(issuesFound(), "failed KSUILayerErrorUnknown");
    EXPECT_TRUE(calls(kSettingsRead).empty());

    sim.injectFault(Fault::httpStatus(500, 3).on(kWPSRead));  // the reads keep the normal retries
    EXPECT_EQ(issuesFound(), "failed KSUILayerErrorOther");
    // The log still holds the first check's read: one earlier read plus three failed attempts
    // gives four.
    EXPECT_EQ(calls(kWPSRead).size(), 4u);
    EXPECT_TRUE(calls(kSettingsRead).empty());
}

// A settings read failure fails the whole check: nothing found by the WPS read is reported.
TEST_F(ConfigurationCheckerTest, AFailedSettingsReadDropsWhatTheWPSReadFound) {
    sim.injectFault(Fault::noStatus().on(kSettingsRead));
    EXPECT_EQ(issuesFound(), "failed KSUILayerErrorUnknown");
    sim.injectFault(Fault::dropConnection(3).on(kSettingsRead));
    EXPECT_EQ(issuesFound(), "failed KSUILayerErrorNetwork");
    EXPECT_EQ(issuesFound(), "3 4 1 2 0 5");  // the gateway answers again
}

// In each round one read is held for 3 seconds and the checker is released while it waits; the
// check then fails exactly once with Cancelled.
TEST_F(ConfigurationCheckerTest, ACheckerReleasedBeforeTheAnswerReportsCancelled) {
    for (const char* held : {kWPSRead, kSettingsRead}) {
        SCOPED_TRACE(held);
        sim.injectFault(Fault::delay(3.0).on(held));
        Outcome outcome;
        checker->checkForIssuesWithSuccessHandler([&](const KSWLANConfigurationIssues&) { ++outcome.successes; },
                                                  [&](KSUILayerError e) {
                                                      ++outcome.failures;
                                                      outcome.error = e;
                                                  });
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 30.0));
        checker.reset();
        env.fastForwardBy(10.0);
        env.runUntilIdle();
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.error, KSUILayerErrorCancelled);
        // A new checker for the next round and for the tests' teardown, since the old one was
        // released.
        checker = std::make_shared<KSWLANConfigurationChecker>(connector, session);
    }
    // Only the second round reached the settings read, so it appears once.
    EXPECT_EQ(calls(kSettingsRead).size(), 1u);  // the first round never got to it
}

// The check's reads belong to the flow that asked for it: a newer flow ending while they are on their way leaves
// them alone; the asking flow's own end fails the check (it still answers once).
TEST_F(ConfigurationCheckerTest, TheReadsBelongToTheAskingFlow) {
    // Entered makes own the current scope for the check call only; newer opens after it, so it is
    // current while the reads go out.
    for (const bool ownEnds : {false, true}) {
        SCOPED_TRACE(ownEnds ? "its own flow ends" : "a newer flow ends");
        auto own = KSFlowScope::launch();
        sim.injectFault(Fault::delay(3.0).on(kSettingsRead));
        Outcome outcome;
        {
            KSFlowScope::Entered entered(own);
            checker->checkForIssuesWithSuccessHandler([&](const KSWLANConfigurationIssues&) { ++outcome.successes; },
                                                      [&](KSUILayerError e) {
                                                          ++outcome.failures;
                                                          outcome.error = e;
                                                      });
        }
        auto newer = KSFlowScope::launch();  // the newest open scope while the reads go out
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 30.0));
        (ownEnds ? own : newer)->close();
        env.fastForwardBy(10.0);
        EXPECT_EQ(outcome.calls(), 1);
        EXPECT_EQ(outcome.successes, ownEnds ? 0 : 1);
        if (ownEnds) {
            EXPECT_EQ(outcome.error, KSUILayerErrorCancelled);
        }
        // Both scopes are closed at the end of each round, so the next round starts with none
        // open.
        own->close();
        newer->close();
    }
}

// --- fixes ---

using Fix = void (*)(KSWLANConfigurationChecker&, KSWLANConfigurationChecker::FixCompletionHandler);

// One row per fix: its adapter, the call it must send, the exact body, and the describe string of
// the next check on Wi-Fi. attemptsOnServerError is 1 for a fix sent without retries.
struct FixRow {
    const char* name;
    Fix fix;
    const char* callName;
    const char* body;
    const char* issuesAfter;  // what the next check finds (connection type Wi-Fi)
    std::size_t attemptsOnServerError;  // 1 without retries
};
// Prints a row by its name in test output.
void PrintTo(const FixRow& row, std::ostream* os) { *os << row.name; }

// Wi-Fi makes the starting issues read "3! 4! 1 2! 0 5", the baseline every fix row is compared
// with.
class ConfigurationFixTest : public ConfigurationCheckerTest, public ::testing::WithParamInterface<FixRow> {
protected:
    void SetUp() override {
        ConfigurationCheckerTest::SetUp();
        session->setConnectionType(KSMZConnectionTypeWLAN);
    }
    // Expects exactly one result, on the main thread, and checks for 20 more seconds that no
    // second result comes; returns -1 when nothing arrived.
    std::int64_t runFix() {
        std::vector<std::int64_t> results;
        GetParam().fix(*checker, [&results](std::int64_t r) {
            EXPECT_TRUE(platform::DispatchQueue::isMainThread());
            results.push_back(r);
        });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return !results.empty(); }, 120.0));
        env.fastForwardBy(20.0);
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? -1 : results.front();
    }
};

// The body is compared as parsed JSON, so key order in the row's text does not matter.
TEST_P(ConfigurationFixTest, SendsItsBodyOnceAndTheNextCheckSeesTheChange) {
    ASSERT_EQ(issuesFound(), "3! 4! 1 2! 0 5");
    EXPECT_EQ(runFix(), KSRequestResultSucceeded);
    auto sent = calls(GetParam().callName);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json, JSON::parse(GetParam().body));
    EXPECT_EQ(issuesFound(), GetParam().issuesAfter);
}

// Each fault covers every attempt the fix makes, so both runs fail. With one attempt that is two
// calls in all; the combined view's three give six. The issues stay unchanged.
TEST_P(ConfigurationFixTest, AFailedFixIsNotRetriedAndLeavesTheIssuesAsTheyWere) {
    // A dropped connection, then a server error: the raw result is handed on.
    std::size_t expectedCalls = 0;
    const int attempts = static_cast<int>(GetParam().attemptsOnServerError);
    sim.injectFault(Fault::dropConnection(attempts).on(GetParam().callName));
    EXPECT_EQ(runFix(), KSRequestResultFailedNetwork);
    expectedCalls += GetParam().attemptsOnServerError;
    sim.injectFault(Fault::httpStatus(500, attempts).on(GetParam().callName));
    EXPECT_EQ(runFix(), KSRequestResultFailedOther);
    expectedCalls += GetParam().attemptsOnServerError;
    EXPECT_EQ(calls(GetParam().callName).size(), expectedCalls);
    EXPECT_EQ(issuesFound(), "3! 4! 1 2! 0 5");
}

// Values are sent as the string "true". Each fix removes only its own issue: WPS removes 3,
// Radio24 removes 1, Radio5 removes 2, Name5 removes 4 and Name24 removes 5. The merge removes
// both 0 and 5.
INSTANTIATE_TEST_SUITE_P(
    Checker, ConfigurationFixTest,
    ::testing::Values(
        FixRow{"WPS", [](KSWLANConfigurationChecker& c, auto h) { c.fixNotActiveWPSWithCompletionHandler(h); },
               kWPSChange, R"({"parameters":{"enable":"true"}})", "4! 1 2! 0 5", 1},
        FixRow{"Radio24", [](KSWLANConfigurationChecker& c, auto h) { c.fixNotActiveRange2_4GHzWithCompletionHandler(h); },
               kSettingsChange, R"({"parameters":{"mibs":{"wlanradio":{"wifi0_bcm":{"PersistentEnable":"true"}}}}})",
               "3! 4! 2! 0 5", 1},
        FixRow{"Radio5", [](KSWLANConfigurationChecker& c, auto h) { c.fixNotActiveRange5GHzWithCompletionHandler(h); },
               kSettingsChange, R"({"parameters":{"mibs":{"wlanradio":{"wifi1_bcm":{"PersistentEnable":"true"}}}}})",
               "3! 4! 1 0 5", 1},
        FixRow{"Name5", [](KSWLANConfigurationChecker& c, auto h) { c.fixHiddenName5GHzWithCompletionHandler(h); },
               kSettingsChange, R"({"parameters":{"mibs":{"wlanvap":{"wl1":{"SSIDAdvertisementEnabled":"true"}}}}})",
               "3! 1 2! 0 5", 1},
        FixRow{"Name24", [](KSWLANConfigurationChecker& c, auto h) { c.fixHiddenName2_4GHzWithCompletionHandler(h); },
               kSettingsChange, R"({"parameters":{"mibs":{"wlanvap":{"wl0":{"SSIDAdvertisementEnabled":"true"}}}}})",
               "3! 4! 1 2! 0", 1},
        // The merge writes the 5 GHz credentials onto 2.4 GHz and shows its name in the same call.
        FixRow{"Merge",
               [](KSWLANConfigurationChecker& c, auto h) {
                   // Settings equal to the 5 GHz band's, so after the merge the bands match and
                   // the 2.4 GHz name is visible.
                   c.fixConfigurationDoNotMatchWithConfigurationData(
                       std::make_shared<const KSWLANConfigurationData>("Home-5G", "lantern-42", "WPA2-Personal", "wep-5"), h);
               },
               kSettingsChange,
               R"({"parameters":{"mibs":{"wlanvap":{"wl0":{"SSID":"Home-5G","Security":{"KeyPassPhrase":"lantern-42",
                   "WEPKey":"wep-5","ModeEnabled":"WPA2-Personal"},"SSIDAdvertisementEnabled":"true"}}}}})",
               "3! 4! 1 2!", 1},
        // The combined view keeps the request's normal retries and changes no issue.
        FixRow{"CombinedView", [](KSWLANConfigurationChecker& c, auto h) { c.setCombinedViewWithCompletionHandler(h); },
               kCombinedView, R"({"parameters":{"ConfigurationMode":"true"}})", "3! 4! 1 2! 0 5", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Null data and data with an empty name both answer FailedOther without sending any settings
// change.
TEST_F(ConfigurationCheckerTest, AMergeWithoutSettingsSendsNothing) {
    std::vector<std::int64_t> results;
    checker->fixConfigurationDoNotMatchWithConfigurationData(nullptr, [&](std::int64_t r) { results.push_back(r); });
    checker->fixConfigurationDoNotMatchWithConfigurationData(
        std::make_shared<const KSWLANConfigurationData>("", "lantern-42", "WPA2-Personal", ""),
        [&](std::int64_t r) { results.push_back(r); });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return results.size() == 2; }, 30.0));
    EXPECT_EQ(results, (std::vector<std::int64_t>{KSRequestResultFailedOther, KSRequestResultFailedOther}));
    EXPECT_TRUE(calls(kSettingsChange).empty());
}

// --- the simulated gateway's scripted Wi-Fi behaviour ---

class ScriptedWifiTest : public ConfigurationCheckerTest {
protected:
    // The behaviour counters make the simulated gateway fail one read, refuse one change and
    // accept but ignore one more, in that order.
    JSON wifi() const override {
        JSON w = ConfigurationCheckerTest::wifi();
        w["behaviour"] = {{"failReads", 1}, {"failChanges", 1}, {"ignoreChanges", 1}};
        return w;
    }
};

// The first check fails on the scripted read and the second finds all six. Of three WPS fixes the
// first is refused with ParseResponse, and the second reports success yet changes nothing. Only
// the third removes issue 3, so three change calls are logged.
TEST_F(ScriptedWifiTest, ScenarioCountersFailOneReadAndFailThenIgnoreOneChangeEach) {
    session->setConnectionType(KSMZConnectionTypeWLAN);
    EXPECT_EQ(issuesFound(), "failed KSUILayerErrorUnknown");
    EXPECT_EQ(issuesFound(), "3! 4! 1 2! 0 5");
    std::vector<std::int64_t> results;
    auto fixWPS = [&] {
        checker->fixNotActiveWPSWithCompletionHandler([&](std::int64_t r) { results.push_back(r); });
        const auto before = results.size();
        EXPECT_TRUE(env.runUntilAdvancing([&] { return results.size() > before; }, 30.0));
    };
    fixWPS();  // refused
    EXPECT_EQ(issuesFound(), "3! 4! 1 2! 0 5");
    fixWPS();  // answered as done, not done
    EXPECT_EQ(issuesFound(), "3! 4! 1 2! 0 5");
    fixWPS();  // done
    EXPECT_EQ(issuesFound(), "4! 1 2! 0 5");
    EXPECT_EQ(results, (std::vector<std::int64_t>{KSRequestResultFailedParseResponse, KSRequestResultSucceeded,
                                                  KSRequestResultSucceeded}));
    EXPECT_EQ(calls(kWPSChange).size(), 3u);
}

}  // namespace
