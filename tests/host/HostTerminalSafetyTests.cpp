// The terminal host prints only terminal-safe text. A device's name is whatever the device sent the gateway, the
// console echoes what was typed, a log line may quote a gateway's answer: none of it is obeyed by the terminal.
// Control characters, the code points that reorder or break the line, and bytes that are no UTF-8 are shown
// escaped by the host's writers, the one place where its output meets the terminal or the log file, while what
// the user typed reaches the gateway byte for byte.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostApp.h"
#include "HostConsole.h"
#include "HostOutput.h"
#include "client/KSClient.h"
#include "gatewaysim/GatewaySimulator.h"
#include "gatewaysim/Scenario.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/HostScript.h"

namespace {

namespace fs = std::filesystem;
using kestrune::host::escapeForTerminal;

// --- the escape itself ---

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

TEST(HostTerminalEscapeTest, ControlsAndBrokenUTF8AreShownEscapedPrintableTextAsItIs) {
    const EscapeCase cases[] = {
        {"plain text", "Kitchen speaker", "Kitchen speaker"},
        {"the line feed that ends a line", "one\ntwo\n", "one\ntwo\n"},
        // The screen lays its lists out in blanks: a tab left anywhere would be the terminal's guess.
        {"tab", "\xe2\x80\xa2\tPlace it", "\xe2\x80\xa2\\tPlace it"},
        {"a backslash", "C:\\x1b", "C:\\x1b"},
        {"ESC and BEL of a title change", "Tablet\x1b]0;owned\x07", "Tablet\\x1b]0;owned\\x07"},
        {"ESC of a screen clear", "\x1b[2J", "\\x1b[2J"},
        {"carriage return", "ok\rno", "ok\\rno"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"form feed, vertical tab, backspace", "\f\v\b", "\\x0c\\x0b\\x08"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"C1 next line", "a\xc2\x85z", "a\\u0085z"},
        {"C1 control sequence introducer", "\xc2\x9b" "2J", "\\u009b2J"},
        {"C1 first and last", "\xc2\x80\xc2\x9f", "\\u0080\\u009f"},
        {"just above C1", "\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},
        {"line separator", "a\xe2\x80\xa8z", "a\\u2028z"},
        {"paragraph separator", "\xe2\x80\xa9", "\\u2029"},
        {"right-to-left override", "gpj.\xe2\x80\xae" "exe", "gpj.\\u202eexe"},
        {"embeddings and pop", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "\\u202a\\u202b\\u202c\\u202d"},
        {"isolates", "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "\\u2066\\u2067\\u2068\\u2069"},
        {"marks", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\u200e\\u200f\\u061c"},
        {"accents", "Caf\xc3\xa9 cr\xc3\xa8me", "Caf\xc3\xa9 cr\xc3\xa8me"},
        {"CJK", "\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad\xe6\x96\x87"},
        {"emoji", "\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82"},
        {"emoji joined by a zero-width joiner, invisible as any other",
         "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb", "\xf0\x9f\x91\xa9\\u200d\xf0\x9f\x92\xbb"},
        // What shows nothing, by Unicode's default ignorable code points: the variation selectors, first and last
        // of each range, the Mongolian free variation selectors, an unassigned one kept for more, and the
        // interlinear annotation controls, which the property leaves out.
        {"variation selectors", "Tablet\xef\xb8\x80|\xef\xb8\x8f|\xf3\xa0\x84\x80|\xf3\xa0\x87\xaf",
         "Tablet\\ufe00|\\ufe0f|\\U000e0100|\\U000e01ef"},
        {"Mongolian free variation selectors", "\xe1\xa0\x8b\xe1\xa0\x8d\xe1\xa0\x8e\xe1\xa0\x8f",
         "\\u180b\\u180d\\u180e\\u180f"},
        {"unassigned, ignorable", "a\xf3\xa0\xbf\xbfz\xe2\x81\xa5", "a\\U000e0fffz\\u2065"},
        {"annotation controls", "\xef\xbf\xb9\xef\xbf\xbb", "\\ufff9\\ufffb"},
        // Format characters that show (a number sign), and spaces, are no such thing.
        {"visible format character and spaces", "\xd8\x80" "1 \xe2\x80\x83 \xe3\x80\x80", "\xd8\x80" "1 \xe2\x80\x83 \xe3\x80\x80"},
        {"the highest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"Latin-1, not UTF-8", "Caf\xe9", "Caf\\xe9"},
        {"lone continuation bytes", "a\x80z\xbf", "a\\x80z\\xbf"},
        {"two-byte sequence cut short at the end", "a\xc3", "a\\xc3"},
        {"three-byte sequence cut short", "\xe4\xb8z", "\\xe4\\xb8z"},
        {"four-byte sequence cut short at the end", "\xf0\x9f\x99", "\\xf0\\x9f\\x99"},
        {"a new lead inside a sequence", "\xe4\xc3\xa9", "\\xe4\xc3\xa9"},
        {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"overlong ESC", "\xc1\x9b", "\\xc1\\x9b"},
        {"overlong three bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"overlong four bytes", "\xf0\x80\x80\xaf", "\\xf0\\x80\\x80\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"last surrogate", "\xed\xbf\xbf", "\\xed\\xbf\\xbf"},
        {"just below the surrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"bytes that never lead", "\xf5\xfe\xff", "\\xf5\\xfe\\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeForTerminal(c.text), c.shown);
        // What is shown is safe already: shown again, it stays as it is.
        EXPECT_EQ(escapeForTerminal(c.shown), c.shown);
    }
}

// The bytes of `output` that a terminal acts on (by number). Tabs count too: the writers show none.
std::string controlBytesIn(const std::string& output) {
    std::string found;
    for (const char ch : output) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f) found += " byte " + std::to_string(byte);
    }
    return found;
}

// The writers the program uses escape what they write, in one piece.
TEST(HostTerminalEscapeTest, TheWritersToATerminalAndAFileEscape) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    kestrune::host::writerToFileDescriptor(ends[1])("[host] Tablet\x1b[2J\xff ended\n");
    ::close(ends[1]);
    char buffer[256];
    const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
    ::close(ends[0]);
    ASSERT_GT(got, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), "[host] Tablet\\x1b[2J\\xff ended\n");

    const auto path = fs::temp_directory_path() / ("kestrune-host-escape-" + std::to_string(::getpid()) + ".log");
    std::string error;
    {
        auto writer = kestrune::host::writerToFile(path.string(), &error);
        ASSERT_TRUE(writer) << error;
        kestrune::host::HostLogger logger(*writer);
        logger.ks_logDebug("DEBUG: set name to 'Attic\x07\r'");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(path);
    EXPECT_EQ(text.str(), "DEBUG: set name to 'Attic\\x07\\r'\n");
}

// --- the host, run as the program runs it ---

constexpr const char* kTablet = "DC:A9:04:61:30:06";
constexpr const char* kPrinter = "3C:2A:F4:0B:55:07";
constexpr const char* kSpeaker = "44:65:0D:9A:12:08";
constexpr const char* kKitchenPhone = "Account2";  // a handset, by its line: its name takes any characters

// What the test's devices are called (as the gateway sends them: ESC, BEL, CR, a C1 control, an override).
const std::string kHostileTablet = "Tablet\x1b]0;owned\x07";
const std::string kHostilePrinter = "Printer\x1b[2J\r";
const std::string kHostileSpeaker = "Speaker\xc2\x9b\xe2\x80\xae";
const std::string kHostilePhone = "Kitchen phone\x1b]0;owned\x07";

// The typical home run by a gateway of the test's own, with the host's output captured where it is escaped: the
// screen's line buffer and the library's log (--log) write to one file through the host's own writers.
class HostTerminalSafetyTest : public ::testing::Test {
protected:
    HostTerminalSafetyTest() {
        fs::create_directories(folder_);
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
        platform::UserDefaults::setStandardFilePath((folder_ / "defaults.json").string());
    }
    ~HostTerminalSafetyTest() override {
        sim.stop();
        platform::UserDefaults::setStandardFilePath("");
        fs::remove_all(folder_);
    }

    // Starts the gateway on the typical home with these names (by device key, or a handset's line), written to a
    // file as the scenario.
    void startHome(const std::map<std::string, std::string>& names) {
        std::ifstream in(gatewaysim::scenarioPath("typical-home"));
        auto document = nlohmann::json::parse(in);
        std::function<void(nlohmann::json&)> rename = [&](nlohmann::json& node) {
            if (const auto name = names.find(node.value("Key", "")); name != names.end()) node["Name"] = name->second;
            if (node.contains("Children"))
                for (auto& child : node["Children"]) rename(child);
        };
        rename(document["topology"]);
        for (auto& step : document["events"]["pairingTimeline"])  // an extender that joins when it pairs
            if (step.contains("joins")) rename(step["joins"]["node"]);
        for (auto& handset : document["handsets"]["handsets"]) {
            if (const auto name = names.find(handset.value("line", "")); name != names.end())
                handset["name"] = name->second;
        }
        const auto scenario = (folder_ / "hostile-home.json").string();
        std::ofstream(scenario) << document.dump(2);
        sim.start(scenario);
    }

    // Runs `script` in script mode; answers every byte the host's writers wrote (screen and log). The gateway's
    // firmware is an old one unless `firmware` names another (one with the extender setup: "10.01.14").
    std::string run(const std::string& script, const std::string& firmware = "R4.2.1") {
        const std::string capture = (folder_ / "terminal.txt").string();
        std::string error;
        const auto screenWriter = kestrune::host::writerToFile(capture, &error);
        EXPECT_TRUE(screenWriter) << error;
        if (!screenWriter) return {};
        {
            kestrune::host::HostLineBuffer screenBuffer(*screenWriter);
            std::ostream screen(&screenBuffer);
            const auto options = kestrune::host::parseOptions(
                {"--gateway", sim.host() + ":" + std::to_string(sim.port()), "--user", sim.credentials().username,
                 "--password", sim.credentials().password, "--model", "1", "--firmware", firmware, "--log", capture},
                &error);
            EXPECT_TRUE(options) << error;
            if (!options) return {};
            kestrune::host::HostApp app(*options, screen, std::make_shared<kestrune::KSClient>());
            EXPECT_TRUE(app.start(&error)) << error;
            app.showHomeScreen();
            kestrune::host::HostConsole console(screen, &env);
            app.addCommands(console);
            std::istringstream in(script);
            EXPECT_EQ(console.runScript(in), 0);
        }
        std::ifstream in(capture);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The names the console's renames of the kitchen phone sent to the gateway, in order.
    std::vector<std::string> namesSentToTheKitchenPhone() {
        std::vector<std::string> sent;
        for (const auto& request : sim.requestLog())
            if (request.callName == std::string("Devices.Device.") + kKitchenPhone + ":set")
                sent.push_back(request.json.at("parameters").at("parameters").value("Name", ""));
        return sent;
    }

    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    gatewaysim::GatewaySimulator sim;

private:
    const fs::path folder_ = fs::temp_directory_path() / ("kestrune-host-safety-" + std::to_string(::getpid()));
};

// The list, a hostile device's details, and a rename of a hostile handset typed with ESC, BEL and CR in it, with
// the library's log lines on: nothing reaches the capture that a terminal would act on, each name shows escaped,
// and the typed name reaches the gateway exactly as typed.
TEST_F(HostTerminalSafetyTest, HostileNamesAndTypedControlsAreShownEscapedAndSentAsTyped) {
    startHome({{kTablet, kHostileTablet},
               {kPrinter, kHostilePrinter},
               {kSpeaker, kHostileSpeaker},
               {kKitchenPhone, kHostilePhone}});
    const std::string typed = "Attic\x1b]2;gone\x07\x1b[2J\rend";
    const std::string output = run("tap Device list\nwait 3\ntap " + kHostileTablet + "\nwait 2\nback\nwait 1\ntap " +
                                   kHostilePhone + "\nwait 2\ntap Name\nwait 1\nclear\ntype " + typed +
                                   "\ntap Done\nwait 4\nfrob\x1b[2J\xe9\xffnicate\nquit\n");

    EXPECT_EQ(controlBytesIn(output), "") << output;
    EXPECT_EQ(escapeForTerminal(output), output) << "nothing left to escape";
    std::string missing;
    for (const char* shown : {
             "| Tablet\\x1b]0;owned\\x07 |",  // the list's rows
             "| Printer\\x1b[2J\\r |",
             "| Speaker\\u009b\\u202e |",
             "| Kitchen phone\\x1b]0;owned\\x07 >",
             "> tap Tablet\\x1b]0;owned\\x07",  // the echoed command
             "== Tablet\\x1b]0;owned\\x07 ==",  // the details' title
             "== Kitchen phone\\x1b]0;owned\\x07 ==",
             "> type Attic\\x1b]2;gone\\x07\\x1b[2J\\rend",
             "field renameNameField: \"Attic\\x1b]2;gone\\x07\\x1b[2J\\rend\"",
             "== Attic\\x1b]2;gone\\x07\\x1b[2J\\rend ==",  // the details under the new name
             "set name to 'Attic\\x1b]2;gone\\x07\\x1b[2J\\rend' result: OK",  // the library's log line
             "unknown command: frob\\x1b[2J\\xe9\\xffnicate",
         }) {
        if (output.find(shown) == std::string::npos) missing += std::string("\n  ") + shown;
    }
    EXPECT_EQ(missing, "") << output;
    EXPECT_EQ(namesSentToTheKitchenPhone(), std::vector<std::string>{typed});
}

// Names that try to begin a line of their own (a line feed, a carriage return or a tab before a line the host
// would print) or to look like another name (characters that show nothing), where the gateway puts them: device
// names in the list, a device's details (title, rows, an error message that quotes a row), the booster's name on
// its status screen, an extender's name in the host's own result lines, and the library's log lines that quote
// them. No line of the capture begins with what a name chose (a cell's line feed starts a line after "| "),
// nothing invisible reaches it raw (on the screen a zero-width space shows as nothing, as a label shows it; every
// other invisible character, and the zero-width space elsewhere, shows escaped), and a name typed with a tab and
// invisible characters reaches the gateway exactly as typed.
TEST_F(HostTerminalSafetyTest, NoLineBeginsWithTextFromTheGatewayAndNothingInvisibleShowsRaw) {
    const char* const kForged[] = {"[host] extender setup ended", "[analytics] state Forged", "refused: forged"};
    struct Name {
        const char* where;
        const char* key;  // the device, or a handset's line
        std::string name;
        const char* shown;  // how it shows on the screen or in the log
    };
    const Name names[] = {
        {"line feeds", kTablet, "Tablet\n[host] extender setup ended\n", "Tablet\\n[host] extender setup ended\\n"},
        {"a carriage return", kPrinter, "Printer\r[analytics] state Forged", "Printer\\r[analytics] state Forged"},
        {"a tab", kSpeaker, "Speaker\trefused: forged", "Speaker\\trefused: forged"},
        {"the booster", "00:1E:42:33:44:55", "Skyrel\n[host] extender setup ended",
         "Skyrel\\n[host] extender setup ended"},
        {"an extender", "3C:58:5D:10:20:01", "Meshel\r\n[analytics] state Forged",
         "Meshel\\r\\n[analytics] state Forged"},
        {"zero-width, joiners, soft hyphen, invisible operators", "B4:7C:9C:21:45:03",
         "E\xc2\xad-reader\xe2\x80\x8b\xe2\x80\x8c\xe2\x80\x8d\xe2\x81\xa0\xe2\x81\xa1\xe2\x81\xa2\xe2\x81\xa3\xe2\x81\xa4",
         "E\\u00ad-reader\\u200b\\u200c\\u200d\\u2060\\u2061\\u2062\\u2063\\u2064"},
        {"deprecated format controls, byte order mark, annotations", "9C:8E:CD:14:77:09",
         "Door\xe2\x81\xaa\xe2\x81\xab\xe2\x81\xac\xe2\x81\xad\xe2\x81\xae\xe2\x81\xaf" "bell"
         "\xef\xbb\xbf\xef\xbf\xb9\xef\xbf\xba\xef\xbf\xbb",
         "Door\\u206a\\u206b\\u206c\\u206d\\u206e\\u206fbell\\ufeff\\ufff9\\ufffa\\ufffb"},
        // On the screen a zero-width space shows as nothing, as a label shows it; the row's own "| " comes first.
        {"a zero-width space before a line of the host's", "F0:18:98:5E:71:02",
         "\xe2\x80\x8b[host] extender setup ended", "\\u200b[host] extender setup ended"},
        {"tag characters and Hangul fillers", "18:B4:30:2F:61:0A",
         "Thermo\xf3\xa0\x80\x81\xf3\xa0\x81\x81\xf3\xa0\x81\xbfstat\xe1\x85\x9f\xe1\x85\xa0\xe3\x85\xa4\xef\xbe\xa0",
         "Thermo\\U000e0001\\U000e0041\\U000e007fstat\\u115f\\u1160\\u3164\\uffa0"},
    };
    std::map<std::string, std::string> hostile;
    for (const auto& n : names) hostile[n.key] = n.name;
    startHome(hostile);
    const std::string typed = "Attic\t\xe2\x80\x8b" "end\xc2\xad\xf3\xa0\x81\x81";
    const std::string output =
        run("tap Extender information\nwait 2\ntap Device list\nwait 3\ntap 13\nwait 2\nslider 2 0.5\nback\nwait 2\n"
            "tap Kitchen phone\nwait 2\ntap Name\nwait 1\nclear\ntype " + typed + "\ntap Done\nwait 4\nback\nwait 2\n"
            "back\nwait 2\ntap Booster\nwait 5\nquit\n");

    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        for (const char* forged : kForged) EXPECT_NE(text.rfind(forged, 0), 0u) << "a forged line: " << line;
    }
    EXPECT_EQ(controlBytesIn(output), "") << output;
    EXPECT_EQ(escapeForTerminal(output), output) << "nothing left to escape";
    for (const auto& n : names) {
        SCOPED_TRACE(n.where);
        EXPECT_NE(output.find(n.shown), std::string::npos) << output;
        // Each invisible character shows as its escape, never as itself.
        for (std::size_t i = 0; i < n.name.size(); ++i) {
            const auto lead = static_cast<unsigned char>(n.name[i]);
            if (lead < 0xC0) continue;
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            EXPECT_EQ(output.find(n.name.substr(i, length)), std::string::npos) << "raw character at " << i;
        }
    }
    std::string missing;
    for (const char* shown : {
             "== Tablet\\n[host] extender setup ended\\n ==",  // the details' title, one line
             // its row: each further line of the cell's text after "| "
             "  [2] Name | Tablet\n  | [host] extender setup ended\n  |  | image:disclosureArrow\n",
             "refused: element 2 (\"Name | Tablet\\n[host] extender setup ended\\n | image:disclosureArrow\") is "
             "not a slider",  // an error message quoting it
             "name = Tablet\\n[host] extender setup ended\\n, macAddress",  // the library's log line
             "|   Meshel\\r\n| [analytics] state Forged: link",  // the home screen's extender information
             "| Skyrel\n  | [host] extender setup ended |",  // the booster in the list
             "> type Attic\\t\\u200bend\\u00ad\\U000e0041",  // the echoed command
             // On the screen a zero-width space shows as nothing, every other invisible character escaped.
             "== Attic\\tend\\u00ad\\U000e0041 ==",  // the handset under its new name
             "| E\\u00ad-reader\\u200c\\u200d\\u2060\\u2061\\u2062\\u2063\\u2064 | image:wlan",
             "image:host:host-icon-laptop | [host] extender setup ended | image:wlan",
         }) {
        if (output.find(shown) == std::string::npos) missing += std::string("\n  ") + shown;
    }
    EXPECT_EQ(missing, "") << output;
    EXPECT_EQ(namesSentToTheKitchenPhone(), std::vector<std::string>{typed});
}

// A name whose line feeds would each begin a line of the host's ("[host] ...") or a row ("[9] ..."), where a label
// shows it with its line feeds: the extender list, and the Installed screen for the extender that joins at the
// end of the wizard; and a name of one line that is such a line. Each of a label's lines shows after "| ", so no
// line of the capture begins, after blanks, with what a name chose.
TEST_F(HostTerminalSafetyTest, ALabelsLinesAllShowThatTheyAreTheLabels) {
    const std::string forged = "\n[host] extender setup ended\n  [9] Delete everything";
    startHome({{"3C:58:5D:10:20:01", "Meshel" + forged}, {"3C:58:5D:10:20:02", "[host] extender setup ended"},
               {"3C:58:5D:10:20:09", "Hallway" + forged}});
    const std::string output = run(
        "tap Extender setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
        "tap By Wi-Fi\nwait 3\ntap Switch on WPS\nwait 13\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Next\nwait 1\n"
        "tap Start the test\nwait 2\ntap Next\nwait 1\ntap The light blinks white\nwait 3\ntap Start pairing\n"
        "wait 30\ntap Next\nwait 1\nquit\n",
        "10.01.14");

    // After the quit, which ends the flow, comes the host's own line.
    std::istringstream lines(output.substr(0, output.rfind("> quit\n")));
    for (std::string line; std::getline(lines, line);) {
        const std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        for (const char* forgedStart : {"[host] extender setup", "[9] Delete"})
            EXPECT_NE(text.rfind(forgedStart, 0), 0u) << "a forged line: " << line;
    }
    EXPECT_EQ(controlBytesIn(output), "") << output;
    const auto list = output.find("== Meshel Wi-Fi extenders ==\n[1] Back\nimage: wlanStrengthLevel3\n"
                                  "| Meshel\n| [host] extender setup ended\n|   [9] Delete everything\n"
                                  "| Connected to Harbex\n");
    EXPECT_NE(list, std::string::npos) << output;
    EXPECT_NE(output.find("== Installed ==\n", list), std::string::npos) << output;
    EXPECT_NE(output.find("| [host] extender setup ended\n", list), std::string::npos) << output;
    EXPECT_NE(output.find("| Name\n| Hallway\n| [host] extender setup ended\n|   [9] Delete everything\n[1] ( Name )\n",
                          list),
              std::string::npos)
        << output;
}

// A gateway's answer that is no JSON the library reads (ill-formed UTF-8, a raw ESC in a string) fails the call
// (the list shows its error), and the library's log lines that quote it (the answer's data, the parse error) show
// its bytes escaped.
TEST_F(HostTerminalSafetyTest, AnAnswerWithIllFormedUTF8IsLoggedEscaped) {
    startHome({});
    sim.injectFault(gatewaysim::Fault::rawBody("{\"status\":[{\"Key\":\"HGW\",\"Name\":\"Harbex\xe9\x1b[2J\"}]}", 10)
                        .on("Devices.Device.HGW:topology"));
    const std::string output = run("tap Device list\nwait 30\nquit\n");

    EXPECT_EQ(controlBytesIn(output), "") << output;
    EXPECT_EQ(escapeForTerminal(output), output) << "nothing left to escape";
    EXPECT_NE(output.find("\"Name\":\"Harbex\\xe9\\x1b[2J\"}]}"), std::string::npos) << output;
    EXPECT_NE(output.find("Could not parse JSON response"), std::string::npos) << output;
    EXPECT_NE(output.find("Connection failed"), std::string::npos) << "the list's call failed\n" << output;
}

// --- the program's own messages ---

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and standard error
};

// Runs the kestrune-host program (built next to the tests) with `arguments`; one that stops at its arguments.
ProgramRun runProgram(const std::vector<std::string>& arguments) {
    ProgramRun run;
    // <build>/tools/gateway-sim/gateway-sim -> <build>/examples/host/kestrune-host
    const auto build = fs::path(kestrune::testing::gatewaySimProgram()).parent_path().parent_path().parent_path();
    const std::string program = (build / "examples" / "host" / "kestrune-host").string();
    int ends[2];
    if (::access(program.c_str(), X_OK) != 0 || ::pipe(ends) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
            run.output.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(ends[0]);
    return run;
}

// The reasons the program gives on standard error quote the user's arguments; they go out escaped as well.
TEST(HostProgramMessagesTest, AReasonQuotingAnArgumentIsEscaped) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* shown;
    } cases[] = {
        {"a refused option", {"--model", "\x1b]0;owned\x07"}, 2, "--model takes 0 to 3, not \"\\x1b]0;owned\\x07\""},
        {"a script that cannot be read", {"--script", "/nonexistent/\x1b[2J\xff.txt"}, 2,
         "--script /nonexistent/\\x1b[2J\\xff.txt: no such file"},
        {"a scenario file that is not there", {"--scenario", "/nonexistent/\x1b[2J\xff.json"}, 2,
         "/nonexistent/\\x1b[2J\\xff.json"},
        {"a line feed in a refused option", {"--model", "1\n[host] device list ended"}, 2,
         "--model takes 0 to 3, not \"1\\n[host] device list ended\""},
        {"a line feed in a scenario's path", {"--scenario", "/nonexistent/\n[host] device list ended\t.json"}, 2,
         "/nonexistent/\\n[host] device list ended\\t.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runProgram(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(controlBytesIn(run.output), "") << run.output;
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("\n[host]"), std::string::npos) << run.output;
    }
}

// A bad option stops the program before anything starts with its reason and one line pointing to --help, not the
// whole usage, and exit status 2: a scenario file that is no JSON says where it stops being JSON, one of the wrong
// shape what is wrong. --help names the settings file and the resources folder, and where they are.
TEST(HostProgramMessagesTest, ABadOptionSaysWhyAndPointsToHelp) {
    const auto folder = fs::temp_directory_path() / ("kestrune-host-bad-options-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto broken = (folder / "broken.json").string();
    std::ofstream(broken) << R"({"a": 1,})";
    const auto shapeless = (folder / "shapeless.json").string();
    std::ofstream(shapeless) << "{\"a\": 1}\n";
    const auto cutShort = (folder / "cut-short.json").string();
    std::ofstream(cutShort) << "{\n  \"credentials\": {\"username\": \"u\",\n";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {"a trailing comma", {"--scenario", broken},
         "--scenario " + broken + ": not JSON: line 1, column 9: syntax error while parsing object key"},
        {"a text cut short", {"--scenario", cutShort}, "--scenario " + cutShort + ": not JSON: line 3, column 1: "},
        {"JSON of the wrong shape", {"--scenario", shapeless},
         "--scenario " + shapeless + ": \"credentials\" needs \"username\" and \"password\""},
        {"a model out of range", {"--model", "7"}, "--model takes 0 to 3, not \"7\""},
        {"an unknown option", {"--colour"}, "unknown option --colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runProgram(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.output.rfind("kestrune-host: " + c.reason, 0), 0u) << run.output;
        const auto reasonEnds = run.output.find('\n');
        EXPECT_EQ(run.output.substr(reasonEnds == std::string::npos ? 0 : reasonEnds + 1),
                  "Try 'kestrune-host --help' for more.\n");
    }
    fs::remove_all(folder);

    const auto help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const std::string& named :
         {std::string("usage: kestrune-host"), std::string("KESTRUNE_DEFAULTS_FILE"),
          std::string("$XDG_CONFIG_HOME/kestrune/defaults.json"), std::string("~/.config/kestrune/defaults.json"),
          "Here: " + platform::UserDefaults::defaultFilePath() + "\n", std::string("KESTRUNE_RESOURCES"),
          "Here: " + platform::Bundle::defaultResourcesDirectory() + "\n"})
        EXPECT_NE(help.output.find(named), std::string::npos) << named << "\n" << help.output;
}

// Without the library's resources where the library looks (KESTRUNE_RESOURCES here), every screen would show
// string keys: the program stops before anything starts, says what is missing where, and names the variable.
TEST(HostProgramMessagesTest, MissingResourcesStopTheProgramWithTheReason) {
    const auto folder = fs::temp_directory_path() / ("kestrune-host-resources-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const fs::path resources(platform::Bundle::framework().resourcesDirectory());
    const struct {
        const char* name;
        std::vector<const char*> files;  // copied from the library's resources
        std::string missing;
        bool folderMade = true;
    } cases[] = {
        {"no resources at all", {}, "is there but its strings table (KSLocalizable.strings) and its version"},
        {"no strings table", {"Info.json"}, "is there but its strings table (KSLocalizable.strings) cannot"},
        {"no version", {"KSLocalizable.strings"}, "is there but its version (KSFrameworkVersion in Info.json) cannot"},
        {"no folder", {}, "[host] no folder\" does not exist", false},
    };
    const char* previous = std::getenv("KESTRUNE_RESOURCES");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto here = folder / ("dir\n[host] " + std::string(c.name));
        if (c.folderMade) fs::create_directories(here);
        for (const char* file : c.files) fs::copy_file(resources / file, here / file);
        ::setenv("KESTRUNE_RESOURCES", here.c_str(), 1);
        const auto run = runProgram({"--script", "-"});
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.missing), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("set KESTRUNE_RESOURCES to the folder that holds them"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("dir\\n[host]"), std::string::npos) << "the folder, escaped\n" << run.output;
        EXPECT_EQ(run.output.find("Simulated gateway"), std::string::npos) << "nothing started\n" << run.output;
    }
    if (saved) {
        ::setenv("KESTRUNE_RESOURCES", saved->c_str(), 1);
    } else {
        ::unsetenv("KESTRUNE_RESOURCES");
    }
    fs::remove_all(folder);
}

}  // namespace
