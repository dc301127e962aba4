// The console in interactive mode: what it draws and when, and a run loop that sleeps while the user thinks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "HostApp.h"
#include "HostConsole.h"
#include "client/KSClient.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/UIDriver.h"

using namespace kestrune::host;

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// What reached the terminal: the text the console flushed, each piece with the real time it came.
class FlushedPieces : public std::stringbuf {
public:
    struct Piece {
        std::string text;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Piece> pieces;
    std::string all() const {
        std::string text;
        for (const auto& piece : pieces) text += piece.text;
        return text;
    }
    /// When the first piece that holds `part` came; nullopt when none did.
    std::optional<std::chrono::steady_clock::time_point> when(const std::string& part) const {
        for (const auto& piece : pieces)
            if (piece.text.find(part) != std::string::npos) return piece.at;
        return std::nullopt;
    }

protected:
    int sync() override {
        if (!str().empty()) pieces.push_back({str(), std::chrono::steady_clock::now()});
        str("");
        return 0;
    }
};

// Standard input as a user at the keyboard gives it: the lines, then nothing for `idle` real seconds, then the
// end of the input.
class TypedInput : public std::streambuf {
public:
    TypedInput(std::string lines, double idle) : lines_(std::move(lines)), idle_(idle) {
        setg(lines_.data(), lines_.data(), lines_.data() + lines_.size());
    }

protected:
    int_type underflow() override {
        std::this_thread::sleep_for(std::chrono::duration<double>(idle_));
        return traits_type::eof();
    }

private:
    std::string lines_;
    double idle_;
};

// The host and its console on the simulated gateway, with a fresh client and defaults in a temporary file.
struct HostUnderTest {
    HostUnderTest(std::ostream& out, platform::TaskEnvironment* env) {
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
        platform::UserDefaults::setStandardFilePath(defaults.string());
        std::string error;
        auto options = parseOptions({"--model", "1", "--firmware", "10.01.14"}, &error);
        EXPECT_TRUE(options) << error;
        app = std::make_unique<HostApp>(*options, out, std::make_shared<kestrune::KSClient>());
        started = app->start(&error);
        EXPECT_TRUE(started) << error;
        app->showHomeScreen();
        console = std::make_unique<HostConsole>(out, env);
        app->addCommands(*console);
    }
    ~HostUnderTest() {
        console.reset();
        app.reset();
        platform::UserDefaults::setStandardFilePath("");
        std::filesystem::remove(defaults);
    }

    platform::ScopedSimulatedNetwork network;
    const std::filesystem::path defaults = std::filesystem::temp_directory_path() /
                                           ("kestrune-host-interactive-" + std::to_string(::getpid()) + ".json");
    std::unique_ptr<HostApp> app;
    std::unique_ptr<HostConsole> console;
    bool started = false;
};

// On the mock clock, the console drawn as the run loop draws it: each time the work of a moment is done.
class HostInteractiveTest : public ::testing::Test {
protected:
    platform::TaskEnvironment env;
    FlushedPieces buffer;
    std::ostream out{&buffer};
    HostUnderTest host{out, &env};

    void SetUp() override {
        ASSERT_TRUE(host.started);
        host.console->beginInteractive();
    }
    /// Types `line` and lets `seconds` of mock time pass in short steps, drawing after each; answers what the
    /// console drew meanwhile.
    std::string type(const std::string& line, double seconds) {
        buffer.pieces.clear();
        EXPECT_TRUE(host.console->executeReporting(line));
        for (double passed = 0; passed < seconds; passed += 0.05) {
            env.fastForwardBy(0.05);
            host.console->showSettled();
        }
        out.flush();
        return buffer.all();
    }
};

TEST_F(HostInteractiveTest, ATransitionIsDrawnWhereItEndsWithOnePromptAfter) {
    EXPECT_FALSE(host.console->showSettled()) << "nothing changed and no prompt is owed";
    const std::string drawn = type("tap Device list", 3);
    EXPECT_EQ(drawn.find("touches ignored"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("Kitchen speaker"), std::string::npos) << drawn;
    EXPECT_EQ(occurrences(drawn, "> "), 1u) << "the command's one prompt\n" << drawn;
    EXPECT_FALSE(host.console->showSettled()) << "nothing changed since";
    // "screen" draws it again, whatever changed.
    EXPECT_NE(type("screen", 0.1).find("Kitchen speaker"), std::string::npos);
}

// A rename: typing changes one line, drawn alone; Done draws the overlay and then the details it ends on, once
// each, none of the steps of the transitions between.
TEST_F(HostInteractiveTest, EachSettledScreenOnceAndAOneLineChangeAsThatLine) {
    type("tap Device list", 3);
    type("tap Work laptop", 2);
    ASSERT_EQ(platform::UIDriver().title(), "Work laptop");
    type("tap Name", 2);
    ASSERT_EQ(platform::UIDriver().title(), "Name");
    type("clear", 0.5);
    EXPECT_EQ(type("type Laptop2", 0.5), "[3] field renameNameField: \"Laptop2\" |\n> ");
    const std::string done = type("tap Done", 8);
    EXPECT_EQ(done.find("touches ignored"), std::string::npos) << done;
    EXPECT_EQ(occurrences(done, "== "), 2u) << done;
    EXPECT_NE(done.find("Renaming..."), std::string::npos) << done;
    EXPECT_LT(done.find("Renaming..."), done.find("== Laptop2 ==")) << done;
}

// A tap in the icon picker: the overlay it puts up is drawn once, then the details the change ends on.
TEST_F(HostInteractiveTest, AnIconTapDrawsItsOverlayOnceThenTheDetails) {
    type("tap Device list", 3);
    type("tap Work laptop", 2);
    type("tap Icon", 2);
    ASSERT_EQ(platform::UIDriver().title(), "Icon");
    const std::string picked = type("tap 5", 8);
    EXPECT_EQ(occurrences(picked, "== Icon =="), 1u) << picked;
    EXPECT_EQ(occurrences(picked, "== Work laptop =="), 1u) << picked;
    EXPECT_LT(picked.find("Changing the icon..."), picked.find("== Work laptop ==")) << picked;
    EXPECT_EQ(picked.find("touches ignored"), std::string::npos) << picked;
}

// A transition that holds the screen back for long is drawn as it stands.
TEST_F(HostInteractiveTest, ALastingTransitionIsDrawnAfterASecond) {
    type("tap Device list", 3);
    platform::Application::shared().beginIgnoringInteractionEvents();
    EXPECT_EQ(type("wait 0", 0.5), "") << "held back for now, the prompt with it";
    const std::string drawn = type("wait 0", 0.7);
    EXPECT_NE(drawn.find("~~ touches ignored ~~"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.substr(drawn.size() - 2), "> ") << drawn;
    platform::Application::shared().endIgnoringInteractionEvents();
}

// The pairing's progress moves one line: each step is drawn as that line, not as the whole screen again.
TEST_F(HostInteractiveTest, ThePairingsProgressIsDrawnAsItsLine) {
    for (const auto& [line, seconds] : std::vector<std::pair<std::string, double>>{
             {"tap Extender setup", 2}, {"tap Add a Meshel", 1}, {"tap Next", 1}, {"tap Extend my Wi-Fi", 1},
             {"tap By Wi-Fi", 3}, {"tap Switch on WPS", 13}, {"tap Skip", 2}, {"tap Skip", 2}, {"tap Next", 1},
             {"tap Start the test", 2}, {"tap Next", 1}, {"tap The light blinks white", 3}})
        type(line, seconds);
    const std::string pairing = type("tap Start pairing", 30);
    EXPECT_EQ(occurrences(pairing, "== Pairing =="), 2u) << "its start and its end\n" << pairing;
    EXPECT_NE(pairing.find("progress 1%\nprogress 2%\nprogress 3%\n"), std::string::npos) << pairing;
    EXPECT_NE(pairing.find("Your Meshel is paired with your Harbex."), std::string::npos) << pairing;
}

// On real time, as the program runs: the console reads `lines`, then nothing for `idle` seconds, then the end of
// its input. Answers what it drew, with the run loop's wake-ups and the real time the console began.
struct RealTimeRun {
    FlushedPieces drawn;
    std::uint64_t wakeUps = 0;
    std::chrono::steady_clock::time_point began;
};
void runInRealTime(const std::string& lines, double idle, RealTimeRun& run) {
    platform::RunLoop::adoptCurrentThreadAsMain();
    std::ostream out(&run.drawn);
    {
        HostUnderTest host(out, nullptr);
        ASSERT_TRUE(host.started);
        TypedInput keyboard(lines, idle);
        std::istream in(&keyboard);
        const auto before = platform::RunLoop::wakeUps();
        run.began = std::chrono::steady_clock::now();
        host.console->runInteractive(in);
        run.wakeUps = platform::RunLoop::wakeUps() - before;
    }
    platform::RunLoop::discardPending();
}

// The run loop at the prompt sleeps until there is something to do.
TEST(HostInteractiveRealTimeTest, AtThePromptTheRunLoopSleeps) {
    RealTimeRun run;
    runInRealTime("", 0.6, run);
    // The end of the input wakes it; the start may have left a task or two. A run loop that looked for work on a
    // period would have woken dozens of times.
    EXPECT_LE(run.wakeUps, 4u);
}

// A typed "wait" holds the next command back for its seconds and draws what changes meanwhile.
TEST(HostInteractiveRealTimeTest, TypedWaitHoldsTheConsoleAndDrawsMeanwhile) {
    RealTimeRun run;
    runInRealTime("tap Device list\nwait 2\nhelp\n", 0.2, run);
    const auto list = run.drawn.when("Kitchen speaker");
    const auto help = run.drawn.when("Commands:");
    ASSERT_TRUE(list && help) << run.drawn.all();
    EXPECT_LT(*list, *help) << "the list is drawn during the wait\n" << run.drawn.all();
    EXPECT_GE(std::chrono::duration<double>(*help - run.began).count(), 2.0) << "help waited for the wait";
}

}  // namespace
