// The terminal host refuses what it cannot use, with a reason, and takes what it can: the command line before
// anything starts, and at the console every argument before anything reaches the screens (and so the gateway).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostConsole.h"
#include "HostNumbers.h"
#include "HostOptions.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform_ui/UITestSupport.h"

namespace {

namespace fs = std::filesystem;
using kestrune::host::HostConsole;
using kestrune::host::formatBound;
using kestrune::host::parseOptions;

// --- the command line ---

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;  // "SCRIPT", "FOLDER", "LOG", "SCENARIO": the fixture's files
    const char* refusal;                 // the start of the reason; null: accepted
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class HostOptionsTest : public ::testing::TestWithParam<OptionCase> {
protected:
    HostOptionsTest() {
        fs::create_directories(folder_);
        std::ofstream(script_) << "quit\n";
        std::ofstream(scenario_) << R"({"credentials": {"username": "u", "password": "p"}})";
    }
    ~HostOptionsTest() override { fs::remove_all(folder_); }

    std::vector<std::string> arguments() const {
        std::vector<std::string> arguments = GetParam().arguments;
        for (auto& argument : arguments) {
            if (argument == "SCRIPT") argument = script_.string();
            if (argument == "FOLDER") argument = folder_.string();
            if (argument == "LOG") argument = (folder_ / "host.log").string();
            if (argument == "SCENARIO") argument = scenario_.string();
        }
        return arguments;
    }

private:
    const fs::path folder_ = fs::temp_directory_path() / ("kestrune-host-options-" + std::to_string(::getpid()));
    const fs::path script_ = folder_ / "walk.txt";
    const fs::path scenario_ = folder_ / "home.json";
};

TEST_P(HostOptionsTest, RefusedWithAReasonOrAccepted) {
    const auto& c = GetParam();
    std::string error;
    const auto options = parseOptions(arguments(), &error);
    if (c.refusal) {
        EXPECT_FALSE(options) << "accepted";
        EXPECT_EQ(error.rfind(c.refusal, 0), 0u) << error;
    } else {
        EXPECT_TRUE(options) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, HostOptionsTest,
    ::testing::Values(
        OptionCase{"ModelAboveThree", {"--model", "7"}, "--model takes 0 to 3"},
        OptionCase{"ModelNegative", {"--model", "-1"}, "--model takes 0 to 3"},
        OptionCase{"ModelNoNumber", {"--model", "1x"}, "--model takes 0 to 3"},
        OptionCase{"ModelZeroToThree", {"--model", "0", "--model", "3"}, nullptr},
        OptionCase{"TunnelPortNegative", {"--tunnel-port", "-5"}, "--tunnel-port takes a port number"},
        OptionCase{"TunnelPortHuge", {"--tunnel-port", "99999999999"}, "--tunnel-port takes a port number"},
        OptionCase{"TunnelPortAboveThePorts", {"--tunnel-port", "65536"}, "--tunnel-port takes a port number"},
        OptionCase{"TunnelPort", {"--tunnel-port", "65535"}, nullptr},
        // An option's value is never the next option.
        OptionCase{"ValueTakenFromTheNextOption", {"--firmware", "--verbose"}, "missing value for --firmware"},
        OptionCase{"ValueMissingAtTheEnd", {"--user"}, "missing value for --user"},
        OptionCase{"ValuesThatStartWithADash", {"--password", "-secret", "--firmware", "R4.2.1", "--verbose"}, nullptr},
        OptionCase{"ScriptFolder", {"--script", "FOLDER"}, "--script"},
        OptionCase{"ScriptMissing", {"--script", "/no/such/dir/walk.txt"}, "--script"},
        OptionCase{"ScriptFile", {"--script", "SCRIPT"}, nullptr},
        OptionCase{"ScriptStandardInput", {"--script", "-"}, nullptr},
        OptionCase{"LogInAMissingFolder", {"--log", "/no/such/dir/log.txt"}, "--log"},
        OptionCase{"LogFolder", {"--log", "FOLDER"}, "--log"},
        OptionCase{"LogFile", {"--log", "LOG"}, nullptr},
        OptionCase{"GatewayPortAboveThePorts", {"--gateway", "127.0.0.1:99999"}, "--gateway 127.0.0.1:99999: the port"},
        OptionCase{"GatewayPortNegative", {"--gateway", "127.0.0.1:-1"}, "--gateway 127.0.0.1:-1: the port"},
        OptionCase{"GatewayPortNoNumber", {"--gateway", "127.0.0.1:abc"}, "--gateway 127.0.0.1:abc: the port"},
        OptionCase{"GatewayPortEmpty", {"--gateway", "127.0.0.1:"}, "--gateway 127.0.0.1:: the port"},
        OptionCase{"GatewayNoHost", {"--gateway", ":8080"}, "--gateway :8080: no host"},
        OptionCase{"GatewayBareIPv6", {"--gateway", "fe80::1"}, "--gateway fe80::1: an IPv6 address goes in brackets"},
        OptionCase{"GatewayHostAndPort", {"--gateway", "192.168.1.1:8080"}, nullptr},
        OptionCase{"GatewayHostName", {"--gateway", "harbex.home"}, nullptr},
        OptionCase{"GatewayIPv6AndPort", {"--gateway", "[fe80::1]:80"}, nullptr},
        OptionCase{"ScenarioUnknown", {"--scenario", "tiny-home"}, "--scenario tiny-home: no such scenario"},
        OptionCase{"ScenarioUnknownWithGateway", {"--gateway", "127.0.0.1:8080", "--scenario", "typical"},
                   "--scenario typical: no such scenario"},
        OptionCase{"ScenarioBuiltIn", {"--scenario", "busy-home", "--scenario", "booster-install"}, nullptr},
        // A scenario file is read before anything starts.
        OptionCase{"ScenarioPathMissing", {"--scenario", "homes/mine.json"}, "--scenario homes/mine.json: cannot read"},
        OptionCase{"ScenarioPath", {"--scenario", "SCENARIO"}, nullptr}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The refusal of an unknown scenario and the usage both name every scenario that comes with the simulator.
TEST(HostOptionsScenarioTest, TheRefusalAndTheUsageNameEveryBuiltInScenario) {
    std::string error;
    EXPECT_FALSE(parseOptions({"--scenario", "tiny-home"}, &error));
    const std::string usage = kestrune::host::usage();
    for (const char* name :
         {"away-from-home", "booster-install", "busy-home", "empty-home", "failing-gateway", "typical-home"}) {
        EXPECT_NE(error.find(name), std::string::npos) << name << " not in: " << error;
        EXPECT_NE(usage.find(name), std::string::npos) << name << " not in: " << usage;
    }
}

// --- the console ---

// Two rows whose controls carry ids of their own, as the flows' cells do; the screen shows the rows' texts.
class ControlRows : public platform::TableViewDataSource {
public:
    std::shared_ptr<platform::Slider> brightness = std::make_shared<platform::Slider>();
    std::shared_ptr<platform::SegmentedControl> band =
        std::make_shared<platform::SegmentedControl>(std::vector<std::string>{"2.4 GHz", "5 GHz"});

    std::int64_t numberOfRows(platform::TableView&, std::int64_t) override { return 2; }
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel()->setText(path.row == 0 ? "Light brightness" : "Band");
        cell->contentView()->addSubview(path.row == 0 ? std::shared_ptr<platform::View>(brightness)
                                                      : std::shared_ptr<platform::View>(band));
        return cell;
    }
};

// A screen with one slider (0 to 100) and one segmented control of three segments, then a table with a slider and
// a segmented control in its rows ([3] Light brightness [4] slider, [5] Band [6] segments); every control counts
// what reaches it.
class ControlsScreen : public platform::ViewController {
public:
    std::shared_ptr<platform::Slider> slider = std::make_shared<platform::Slider>();
    std::shared_ptr<platform::SegmentedControl> segments =
        std::make_shared<platform::SegmentedControl>(std::vector<std::string>{"Slow", "Fast", "Fastest"});
    std::shared_ptr<ControlRows> rows = std::make_shared<ControlRows>();
    int changes = 0;

protected:
    void viewDidLoad() override {
        slider->setMaximumValue(100);
        slider->setAccessibilityIdentifier("volume");
        segments->setAccessibilityIdentifier("speed");
        rows->brightness->setMaximumValue(100);
        rows->brightness->setAccessibilityIdentifier("ledBrightnessSlider");
        rows->band->setAccessibilityIdentifier("bandPicker");
        for (const std::shared_ptr<platform::Control>& control :
             {std::shared_ptr<platform::Control>(slider), std::shared_ptr<platform::Control>(segments),
              std::shared_ptr<platform::Control>(rows->brightness), std::shared_ptr<platform::Control>(rows->band)}) {
            control->addAction(platform::ControlEvent::ValueChanged, [this](platform::Control&) { ++changes; });
        }
        view()->addSubview(slider);
        view()->addSubview(segments);
        auto table = std::make_shared<platform::TableView>();
        table->registerCell("row", [] { return std::make_shared<platform::TableViewCell>(); });
        table->setDataSource(rows);
        view()->addSubview(table);
    }
};

struct ConsoleCase {
    const char* command;
    const char* answer;  // the start of the console's answer; "": taken (and what it moves reaches the control)
};

class HostConsoleRefusalTest : public uitest::UIFixture {
protected:
    HostConsoleRefusalTest() {
        platform::Window::key().setRootViewController(screen_);
        env.runUntilIdle();
    }

    std::shared_ptr<ControlsScreen> screen_ = std::make_shared<ControlsScreen>();
    std::ostringstream out_;
    HostConsole console_{out_, &env};
};

// Each bad argument is refused, saying what the command takes, and reaches no control; the good ones move it.
TEST_F(HostConsoleRefusalTest, ArgumentsAreFiniteNumbersInTheirRange) {
    const ConsoleCase cases[] = {
        {"wait nan", "refused: wait takes a number of seconds from 0 to 86400"},
        {"wait inf", "refused: wait takes a number of seconds"},
        {"wait -1", "refused: wait takes a number of seconds"},
        {"wait 86401", "refused: wait takes a number of seconds"},
        {"wait abc", "refused: wait takes a number of seconds"},
        {"wait 2s", "refused: wait takes a number of seconds"},
        {"wait 0x10", "refused: wait takes a number of seconds"},
        {"slider volume abc", "refused: the slider \"volume\" takes a number as its value, not \"abc\"\n"},
        {"slider volume nan", "refused: the slider \"volume\" takes a number"},
        {"slider volume -inf", "refused: the slider \"volume\" takes a number"},
        {"slider volume 150", "refused: the slider \"volume\" takes 0 to 100"},
        {"slider volume -1", "refused: the slider \"volume\" takes 0 to 100"},
        {"slider 1 101", "refused: the slider \"volume\" takes 0 to 100"},
        {"segment speed abc", "refused: the segmented control \"speed\" takes a whole number"},
        {"segment speed 1.5", "refused: the segmented control \"speed\" takes a whole number"},
        {"segment speed 3", "refused: the segmented control \"speed\" takes 0 to 2"},
        {"segment speed -1", "refused: the segmented control \"speed\" takes 0 to 2"},
        // A control in a row is named as the screen shows it, by its row, however it was asked for.
        {"slider 4 150", "refused: the slider \"Light brightness\" takes 0 to 100, not 150\n"},
        {"slider Light brightness 150", "refused: the slider \"Light brightness\" takes 0 to 100, not 150\n"},
        {"slider ledBrightnessSlider -5", "refused: the slider \"Light brightness\" takes 0 to 100, not -5\n"},
        {"segment 6 2", "refused: the segmented control \"Band\" takes 0 to 1, not 2\n"},
        {"segment bandPicker 9", "refused: the segmented control \"Band\" takes 0 to 1, not 9\n"},
        // A number that names no such control; what is not on the screen.
        {"slider 99 5", "refused: no element numbered 99\n"},
        {"switch 99", "refused: no element numbered 99\n"},
        {"slider 2 5", "refused: element 2 (\"speed\") is not a slider\n"},
        {"switch 4", "refused: element 4 (\"Light brightness\") is not a switch\n"},
        {"segment 3 0", "refused: element 3 (\"Light brightness\") is not a segmented control\n"},
        {"switch Light brightness", "refused: no switch \"Light brightness\"\n"},
        {"tap 4", "refused: a tap alone does not change \"Light brightness\"\n"},
        {"type hello", "refused: no text field on this screen\n"},
        {"clear", "refused: no text field on this screen\n"},
        {"return", "refused: no text field on this screen\n"},
        {"search lamp", "refused: no search field on this screen\n"},
        // A keyboard types Unicode: bytes that are no UTF-8 reach no field.
        {"type Attic\xff", "refused: type takes UTF-8 text\n"},
        {"search \xc3(", "refused: search takes UTF-8 text\n"},
        // Without the argument it needs, a command says how it goes.
        {"wait", "usage: wait SECONDS"},
        {"slider", "usage: slider N|TEXT VALUE"},
        {"slider volume", "usage: slider N|TEXT VALUE"},
        {"segment speed", "usage: segment N|TEXT INDEX"},
        {"tap", "usage: tap N | tap TEXT"},
        {"switch", "usage: switch N|TEXT"},
        {"type", "usage: type TEXT"},
        {"search", "usage: search TEXT"},
        {"swipe", "usage: swipe back | swipe cancel"},
        // Still taken.
        {"wait 0", ""},
        {"wait 2.5", ""},
        // An exponent is a way to write a decimal: taken where a decimal is, refused where a whole number is.
        {"wait 1e2", ""},
        {"slider volume 1e1", ""},
        {"slider volume 1e3", "refused: the slider \"volume\" takes 0 to 100, not 1e3\n"},
        {"segment speed 1e0", "refused: the segmented control \"speed\" takes a whole number as its index, not \"1e0\"\n"},
        {"slider volume 100", ""},
        {"slider volume 0", ""},
        {"slider 1 42.5", ""},
        {"segment speed 2", ""},
        {"segment 2 0", ""},
        {"slider 4 42", ""},
        {"slider Light brightness 43", ""},
        {"segment 6 1", ""},
        {"segment Band 0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        out_.str("");
        const int changesBefore = screen_->changes;
        ASSERT_TRUE(console_.execute(c.command));
        const std::string said = out_.str();
        if (*c.answer) {
            EXPECT_EQ(said.rfind(c.answer, 0), 0u) << said;
            EXPECT_EQ(screen_->changes, changesBefore) << "a refused value reached the control";
        } else {
            for (const char* refusal : {"refused", "usage", "unknown command"})
                EXPECT_EQ(said.find(refusal), std::string::npos) << said;
            if (std::string(c.command).rfind("wait", 0) != 0) {
                EXPECT_EQ(screen_->changes, changesBefore + 1);
            }
        }
    }
    EXPECT_FLOAT_EQ(screen_->slider->value(), 42.5f);
    EXPECT_EQ(screen_->segments->selectedSegmentIndex(), 0);
    EXPECT_FLOAT_EQ(screen_->rows->brightness->value(), 43.0f);
    EXPECT_EQ(screen_->rows->band->selectedSegmentIndex(), 0);
}

// Every refusal of a slider's value or a segment's index names the control as the screen shows it, however the
// command named it (by number, by its id, by its row's text), and reaches no control.
TEST_F(HostConsoleRefusalTest, EveryRefusalOfAValueNamesTheControl) {
    const ConsoleCase cases[] = {
        {"slider 1 nan", "refused: the slider \"volume\" takes a number as its value, not \"nan\"\n"},
        {"slider volume inf", "refused: the slider \"volume\" takes a number as its value, not \"inf\"\n"},
        {"slider 4 nan", "refused: the slider \"Light brightness\" takes a number as its value, not \"nan\"\n"},
        {"slider Light brightness abc",
         "refused: the slider \"Light brightness\" takes a number as its value, not \"abc\"\n"},
        {"slider ledBrightnessSlider 0x10",
         "refused: the slider \"Light brightness\" takes a number as its value, not \"0x10\"\n"},
        {"slider 4 -0.5", "refused: the slider \"Light brightness\" takes 0 to 100, not -0.5\n"},
        {"segment 2 x", "refused: the segmented control \"speed\" takes a whole number as its index, not \"x\"\n"},
        {"segment 6 nan", "refused: the segmented control \"Band\" takes a whole number as its index, not \"nan\"\n"},
        {"segment bandPicker 0.5",
         "refused: the segmented control \"Band\" takes a whole number as its index, not \"0.5\"\n"},
        // What names no such control says so before the value is looked at.
        {"slider Nothing nan", "refused: no slider \"Nothing\"\n"},
        {"slider 99 nan", "refused: no element numbered 99\n"},
        {"slider 2 nan", "refused: element 2 (\"speed\") is not a slider\n"},
        {"segment Nothing x", "refused: no segmented control \"Nothing\"\n"},
    };
    // The console's answer: its first line (the screen drawn after it, when it changed, follows).
    const auto answer = [&](const char* command) {
        out_.str("");
        EXPECT_TRUE(console_.execute(command));
        const std::string said = out_.str();
        return said.substr(0, said.find('\n') + 1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(answer(c.command), c.answer);
    }
    EXPECT_EQ(screen_->changes, 0);

    // A disabled slider refuses whatever it is given, named too.
    screen_->slider->setEnabled(false);
    screen_->rows->brightness->setEnabled(false);
    for (const ConsoleCase& c : {ConsoleCase{"slider 1 50", "refused: the slider \"volume\" is disabled\n"},
                                 ConsoleCase{"slider 4 nan", "refused: the slider \"Light brightness\" takes a number "
                                                             "as its value, not \"nan\"\n"},
                                 ConsoleCase{"slider Light brightness 50",
                                             "refused: the slider \"Light brightness\" is disabled\n"}}) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(answer(c.command), c.answer);
    }
    EXPECT_EQ(screen_->changes, 0);
}

// A screen of settings under a navigation bar: a note field that does nothing on return, a name field whose screen
// saves on return itself (answering "no" to the field's own ending, as the rename screen does), and a Save button.
class SettingsScreen : public platform::ViewController, public platform::TextFieldDelegate {
public:
    std::shared_ptr<platform::TextField> note = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::TextField> name = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::Label> state = std::make_shared<platform::Label>();
    int saves = 0;

    bool textFieldShouldReturn(platform::TextField& field) override {
        ++saves;
        field.resignFirstResponder();
        state->setText("Saved");
        return false;
    }

protected:
    void viewDidLoad() override {
        setTitle("Settings");
        note->setAccessibilityIdentifier("note");
        name->setAccessibilityIdentifier("name");
        name->setDelegate(std::static_pointer_cast<SettingsScreen>(shared_from_this()));
        auto save = std::make_shared<platform::Button>();
        save->setTitle("Save", platform::kControlStateNormal);
        for (const std::shared_ptr<platform::View>& v : std::vector<std::shared_ptr<platform::View>>{note, name, save, state})
            view()->addSubview(v);
    }
};

class HostConsoleWordsTest : public uitest::UIFixture {
protected:
    HostConsoleWordsTest() {
        auto navigation = platform::NavigationController::make(std::make_shared<platform::ViewController>());
        platform::Window::key().setRootViewController(navigation);
        navigation->pushViewController(settings_, false);
        env.runUntilIdle();
    }
    // Runs each command, expecting what the console answers first ("": taken, with no refusal or usage).
    void expectAnswers(std::initializer_list<ConsoleCase> cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.command);
            out_.str("");
            EXPECT_TRUE(console_.execute(c.command)) << "the console goes on";
            const std::string said = out_.str();
            if (*c.answer) {
                EXPECT_EQ(said.rfind(c.answer, 0), 0u) << said;
            } else {
                for (const char* refusal : {"refused", "usage", "unknown command", "does nothing"})
                    EXPECT_EQ(said.find(refusal), std::string::npos) << said;
            }
        }
    }

    std::shared_ptr<SettingsScreen> settings_ = std::make_shared<SettingsScreen>();
    std::ostringstream out_;
    HostConsole console_{out_, &env};
};

// Every command that takes nothing after it refuses more words alike (and "quit now" does not quit); digits of any
// length name an element; the return key is no refusal where the screen acts on it, and said to do nothing where
// it does not; a control under an overlay is covered, not missing.
TEST_F(HostConsoleWordsTest, ExtraWordsNumbersReturnAndCoveredControls) {
    expectAnswers({
        {"back now", "usage: back\n"},
        {"screen please", "usage: screen\n"},
        {"help me", "usage: help\n"},
        {"quit now", "usage: quit | exit\n"},
        {"exit now", "usage: quit | exit\n"},
        {"clear all", "usage: clear\n"},
        {"return twice", "usage: return\n"},
        {"99", "refused: no element numbered 99\n"},
        {"123456789", "refused: no element numbered 123456789\n"},
        {"99999999999999999999", "refused: no element numbered 99999999999999999999\n"},
        {"tap 1234567890", "refused: no element numbered 1234567890\n"},
        {"switch 123456789", "refused: no element numbered 123456789\n"},
        {"type hello", ""},  // the first field: the note
        {"return", "return does nothing on this screen\n"},
        {"tap 3", ""},  // the name field
        {"type Attic", ""},
        {"return", ""},
    });
    EXPECT_EQ(settings_->saves, 1);
    EXPECT_EQ(settings_->state->text(), "Saved");

    auto overlay = std::make_shared<platform::ViewController>();
    auto retry = std::make_shared<platform::Button>();
    retry->setTitle("Retry", platform::kControlStateNormal);
    overlay->view()->addSubview(retry);
    overlay->setModalPresentationStyle(platform::ModalPresentationStyle::OverCurrentContext);
    settings_->present(overlay, false);
    env.runUntilIdle();
    expectAnswers({
        {"back", "refused: \"Back\" is covered by an overlay\n"},
        {"tap Back", "refused: \"Back\" is covered by an overlay\n"},
        {"tap Save", "refused: \"Save\" is covered by an overlay\n"},
        {"type more", "refused: \"note\" is covered by an overlay\n"},
        {"tap Nothing", "refused: no button, row or bar item \"Nothing\"\n"},
        {"tap Retry", ""},
    });
}

// "help" says what every mark the screen draws means.
TEST(HostConsoleHelpTest, HelpExplainsEveryMarkOfTheScreen) {
    const std::string help = HostConsole::help();
    for (const char* mark : {"[N]", "[-]", "( ", "< ", " | ", "*", ">", "checked", "(placeholder)", "item i.j",
                             "image:", "segments:", "<the segment picked>", "switch:", "slider:", "-- Section --",
                             "(footer)", "--- overlay ---", "disabled", "selected", "~~ touches ignored ~~",
                             "  | Text ", "every line of a label begins with |"}) {
        EXPECT_NE(help.find(mark), std::string::npos) << mark;
    }
}

// A wait at the console, as typed interactively (on the clock every delay reads, here the mock one), returns once
// its time has passed, the longest one it takes (a day) included: none of them is taken for "for ever".
TEST_F(HostConsoleRefusalTest, AWaitReturnsAfterItsTimeTheLongestOneIncluded) {
    HostConsole interactive(out_, nullptr);
    for (const double seconds : {0.0, 2.5, 86400.0}) {
        SCOPED_TRACE(seconds);
        const double start = platform::Clock::now();
        // Moves the clock to the wait's end once the wait has set it.
        std::thread clock([start, seconds] {
            for (int i = 0; i < 5000; ++i) {
                if (platform::Clock::nextDeadline() == start + seconds) {
                    platform::Clock::advanceTo(start + seconds);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The wait would never end: say so rather than hang.
            std::fprintf(stderr, "a wait of %g s set no end on the clock\n", seconds);
            std::_Exit(1);
        });
        EXPECT_TRUE(interactive.execute("wait " + formatBound(seconds)));
        clock.join();
        EXPECT_EQ(platform::Clock::now(), start + seconds);
    }
    EXPECT_EQ(out_.str().find("refused"), std::string::npos) << out_.str();
}

}  // namespace
