// The console in interactive mode: what it draws and when, and a run loop that sleeps while the user thinks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <filesystem>
#include <fstream>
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
#include "support/HostScript.h"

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

// The list a search filters is built off the main thread and lands after the search field has changed: the
// console, looking at once, draws nothing yet, then the field and the list it filters together, once, with one
// prompt. The same for the cancel, and when the list is grouped by network device.
TEST_F(HostInteractiveTest, ASearchIsDrawnOnceTheListItFiltersHasLanded) {
    type("tap Device list", 3);
    const auto searched = [&](const std::string& command, const std::string& shown, const std::string& gone) {
        SCOPED_TRACE(command);
        buffer.pieces.clear();
        EXPECT_TRUE(host.console->executeReporting(command));
        host.console->showSettled();  // before the filtered list has landed
        for (double passed = 0; passed < 1; passed += 0.05) {
            env.fastForwardBy(0.05);
            host.console->showSettled();
        }
        out.flush();
        const std::string drawn = buffer.all();
        SCOPED_TRACE(drawn);
        EXPECT_EQ(occurrences(drawn, "search: "), 1u) << "the field's change drawn once, with the list";
        EXPECT_EQ(occurrences(drawn, "> "), 1u);
        EXPECT_EQ(drawn.substr(drawn.size() - 2), "> ") << "the prompt last";
        EXPECT_EQ(occurrences(drawn, "== My devices =="), 1u);
        EXPECT_NE(drawn.find(shown), std::string::npos);
        EXPECT_EQ(drawn.find(gone), std::string::npos);
    };
    searched("search kit", "Kitchen tablet", "Old laptop");
    searched("cancel search", "Old laptop", "\"kit\"");
    // Where the screen has no text field, type and clear reach the search field: drawn once as well.
    searched("type ki", "Kitchen tablet", "Old laptop");
    searched("clear", "Old laptop", "\"ki\"");
    type("cancel search", 1);
    type("tap Grouping", 2);
    type("tap By network device", 1);
    type("tap Done", 2);
    ASSERT_NE(type("screen", 0.1).find("-- Network devices --"), std::string::npos);
    searched("search kit", "Kitchen tablet", "Old laptop");
    searched("cancel search", "Old laptop", "\"kit\"");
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


// --- the program on a terminal ---

// The kestrune-host program.
std::string hostProgram() {
    // <build>/tools/gateway-sim/gateway-sim -> <build>/examples/host/kestrune-host
    const auto build = std::filesystem::path(kestrune::testing::gatewaySimProgram()).parent_path().parent_path().parent_path();
    return (build / "examples" / "host" / "kestrune-host").string();
}

// The kestrune-host program on a pseudo-terminal of its own, as a user at a terminal runs it: what it writes, and
// keys typed at it. Or a shell there, with job control, that runs the host as one of its jobs.
class TerminalSession {
public:
    /// `ignoreInterrupt`: started with SIGINT ignored, as a launcher may start it (nohup, a shell's `&`).
    explicit TerminalSession(const std::vector<std::string>& arguments, bool ignoreInterrupt = false)
        : TerminalSession(hostProgram(), arguments, {}, ignoreInterrupt) {}
    /// `bash`, interactive (job control on), without its start files or line editing: the terminal's settings are
    /// the shell's as it reads a command, and its prompt is `$ `.
    struct Shell {};
    TerminalSession(Shell, const std::string& bash)
        : TerminalSession(bash, {"--norc", "--noprofile", "--noediting", "-i"},
                          {"PS1=$ ", "PS2=", "HISTFILE=/dev/null", "TERM=dumb"}, false) {}

    TerminalSession(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& variables, bool ignoreInterrupt) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        const std::string terminal = ::ptsname(master_);
        std::vector<std::string> all{program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment{"KESTRUNE_DEFAULTS_FILE=" + defaults_.string()};
        environment.insert(environment.end(), variables.begin(), variables.end());
        const auto set = [&](const std::string& variable) {
            const auto name = variable.substr(0, variable.find('=') + 1);
            return std::any_of(environment.begin(), environment.end(),
                               [&](const std::string& given) { return given.rfind(name, 0) == 0; });
        };
        for (char** variable = environ; *variable; ++variable)
            if (!set(*variable)) environment.emplace_back(*variable);
        std::vector<char*> envp;
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            // A session of its own, with the terminal as its controlling terminal and standard streams.
            ::setsid();
            const int fd = ::open(terminal.c_str(), O_RDWR);
            if (fd < 0) ::_exit(127);
            ::dup2(fd, 0);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            if (fd > 2) ::close(fd);
            // SIGINT as asked, whatever the test runner was given (a background job's is ignored); no signal
            // blocked.
            struct sigaction interrupt {};
            interrupt.sa_handler = ignoreInterrupt ? SIG_IGN : SIG_DFL;
            ::sigaction(SIGINT, &interrupt, nullptr);
            // The stop signals as a terminal's user has them, whatever the test runner was given.
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            for (const int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) ::sigaction(stop, &byDefault, nullptr);
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            const rlimit noCore{0, 0};  // a session ended by abort leaves no core file behind
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~TerminalSession() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        std::filesystem::remove(defaults_);
    }
    bool started() const { return master_ >= 0 && pid_ > 0; }

    void type(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
    /// Reads what comes until `done` holds of all that came, or `seconds` pass; answers whether it held.
    bool readUntil(const std::function<bool(const std::string&)>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done(output)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            if (!readSome(static_cast<int>(left.count()))) return done(output);
        }
        return true;
    }
    void readFor(double seconds) {
        readUntil([](const std::string&) { return false; }, seconds);
    }
    /// Types `command` and Enter, and reads until `shown` has come after it and the prompt waits; then `extra`
    /// seconds more (a second drawing would come in them).
    bool step(const std::string& command, const std::string& shown, double extra = 0) {
        const std::size_t from = output.size();
        type(command + "\n");
        // On a busy machine a screen change may outlast the second after which the console draws the screen as it
        // stands ("~~ touches ignored ~~" at its end): the step has come once more is drawn after it (the screen
        // settled), not while that drawing is the last.
        const bool came = readUntil(
            [&](const std::string& all) {
                const auto moving = all.rfind("~~ touches ignored ~~\r\n");
                const bool settled = moving == std::string::npos || moving < from ||
                                     all.find('\n', all.find('\n', moving) + 1) != std::string::npos;
                return all.find(shown, from) != std::string::npos && settled && all.size() >= 2 &&
                       all.compare(all.size() - 2, 2, "> ") == 0;
            },
            10);
        if (extra > 0) readFor(extra);
        return came;
    }
    /// Types "quit" and reads to the end; answers the exit status.
    int quit() {
        type("quit\n");
        readUntil([](const std::string&) { return false; }, 5);
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// Reads until the program has ended, at most `seconds`; answers its wait status (nothing: it goes on).
    std::optional<int> ended(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            if (!exited_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
            if (exited_) {
                readFor(0.05);  // what it wrote last
                return status_;
            }
            if (std::chrono::steady_clock::now() >= end) return std::nullopt;
            readFor(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the terminal may be closed already
        }
    }
    /// Reads until the prompt waits at the end, with `shown` somewhere after `from`.
    bool promptAfter(std::size_t from, const std::string& shown, double seconds = 10) {
        return readUntil(
            [&](const std::string& all) {
                return all.find(shown, from) != std::string::npos && all.size() >= 2 &&
                       all.compare(all.size() - 2, 2, "> ") == 0;
            },
            seconds);
    }
    pid_t pid() const { return pid_; }
    /// The terminal's settings as the program left them (a pseudo-terminal's two ends share them).
    termios settings() const {
        termios now{};
        ::tcgetattr(master_, &now);
        return now;
    }
    void setSettings(const termios& settings) { ::tcsetattr(master_, TCSANOW, &settings); }

    std::string output;  // every byte the program wrote

private:
    bool readSome(int milliseconds) {
        pollfd ready{master_, POLLIN, 0};
        if (::poll(&ready, 1, std::min(milliseconds, 100)) <= 0) return true;
        char bytes[4096];
        const ssize_t got = ::read(master_, bytes, sizeof bytes);
        if (got <= 0) return false;  // the program has closed the terminal
        output.append(bytes, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
    const std::filesystem::path defaults_ = std::filesystem::temp_directory_path() /
                                            ("kestrune-host-terminal-" + std::to_string(::getpid()) + ".json");
};

// The lines a terminal shows for `output`: a carriage return and erase-line clear the line, as the terminal does.
std::vector<std::string> linesShown(const std::string& output) {
    std::vector<std::string> lines{""};
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output.compare(i, 2, "\r\n") == 0) {
            lines.emplace_back();
            ++i;
        } else if (output.compare(i, 4, "\r\x1b[K") == 0) {
            lines.back().clear();
            i += 3;
        } else if (output[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += output[i];
        }
    }
    return lines;
}

// The lines shown since the command's own line ("> tap Done"), the last one first found from the end.
std::vector<std::string> shownAfter(const std::string& output, const std::string& command) {
    const auto lines = linesShown(output);
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i] == "> " + command) return {lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end()};
    return {"(the command's line is not shown)"};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    return text;
}

// What a command drew: `title` once (or not at all), never the touches mark, and one prompt, waiting at the end.
void expectSettledOnce(const std::vector<std::string>& shown, const std::string& title, std::size_t titles) {
    SCOPED_TRACE(joined(shown));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "== " + title + " =="), static_cast<std::ptrdiff_t>(titles));
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& line) { return line.find("touches ignored") != std::string::npos; }),
              0);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& line) { return line.rfind(">", 0) == 0; }),
              1)
        << "one prompt";
    EXPECT_EQ(shown.back(), "> ");
}

// A user at a terminal: screens that open and close (a help page and its Done, back swipes on a details screen),
// three lines pasted at once, and the connection test's result, each drawn once it has settled with one prompt,
// and nothing drawn on a prompt's line.
TEST(HostOnATerminalTest, EachChangeIsDrawnOnceSettledWithOnePrompt) {
    // A home whose WPS is on: the extender setup goes to its connection test without waiting for it.
    std::ifstream in(gatewaysim::scenarioPath("typical-home"));
    std::string scenario((std::istreambuf_iterator<char>(in)), {});
    const auto wps = scenario.find("\"WPSEnable\": false");
    ASSERT_NE(wps, std::string::npos);
    scenario.replace(wps, 18, "\"WPSEnable\": true");
    const auto scenarioFile =
        std::filesystem::temp_directory_path() / ("kestrune-host-wps-" + std::to_string(::getpid()) + ".json");
    std::ofstream(scenarioFile) << scenario;

    TerminalSession session({"--scenario", scenarioFile.string()});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.readUntil([](const std::string& all) { return all.find("commands)\r\n> ") != std::string::npos; }, 10))
        << session.output;
    ASSERT_TRUE(session.step("tap Device list", "Old laptop")) << session.output;
    ASSERT_TRUE(session.step("tap Harbex", "Help with your Harbex")) << session.output;
    ASSERT_TRUE(session.step("tap Help with your Harbex Orion", "Web page:", 0.5)) << session.output;
    expectSettledOnce(shownAfter(session.output, "tap Help with your Harbex Orion"),
                      "https://help.kestrune.example/harbex-orion", 1);
    ASSERT_TRUE(session.step("tap Done", "== Harbex ==", 0.5)) << session.output;
    expectSettledOnce(shownAfter(session.output, "tap Done"), "Harbex", 1);
    session.step("swipe cancel", "swipe cancel\r\n", 0.5);
    expectSettledOnce(shownAfter(session.output, "swipe cancel"), "Harbex", 0);
    ASSERT_TRUE(session.step("swipe back", "== My devices ==", 0.5)) << session.output;
    expectSettledOnce(shownAfter(session.output, "swipe back"), "My devices", 1);

    // Pasted at once: each line waits for its own prompt, and shows as its answer.
    const std::size_t beforePaste = linesShown(session.output).size();
    const std::size_t pastedFrom = session.output.size();
    session.type("tap Harbex\nscreen\nback\n");
    ASSERT_TRUE(session.readUntil(
        [pastedFrom](const std::string& all) {
            return all.find("> back", pastedFrom) != std::string::npos &&
                   all.find("== My devices ==", all.find("> back", pastedFrom)) != std::string::npos &&
                   all.compare(all.size() - 2, 2, "> ") == 0;
        },
        10))
        << session.output;
    {
        const auto all = linesShown(session.output);
        const std::vector<std::string> pasted(all.begin() + static_cast<std::ptrdiff_t>(beforePaste) - 1, all.end());
        SCOPED_TRACE(joined(pasted));
        std::vector<std::string> prompts;
        for (const auto& line : pasted)
            if (line.rfind(">", 0) == 0) prompts.push_back(line);
        EXPECT_EQ(prompts, (std::vector<std::string>{"> tap Harbex", "> screen", "> back", "> "}))
            << "each line after its own prompt, nothing else on a prompt's line";
        EXPECT_EQ(std::count(pasted.begin(), pasted.end(), "== Harbex =="), 2) << "the details, and the screen again";
    }

    // The extender setup to its connection test: the result is drawn once, then its two buttons as they come back.
    for (const auto& [command, shown] : std::vector<std::pair<std::string, std::string>>{
             {"back", "[host] device list ended"},
             {"tap Extender setup", "( Add a Meshel )"},
             {"tap Add a Meshel", "== Before you start =="},
             {"tap Next", "( Extend my Wi-Fi )"},
             {"tap Extend my Wi-Fi", "( By Wi-Fi )"},
             {"tap By Wi-Fi", "networks differ"},
             {"tap Skip", "network is hidden"},
             {"tap Skip", "== Placement =="},
             {"tap Next", "( Start the test )"}}) {
        ASSERT_TRUE(session.step(command, shown)) << command << '\n' << session.output;
    }
    ASSERT_TRUE(session.step("tap Start the test", "( Restart test )", 0.5)) << session.output;
    {
        const auto shown = shownAfter(session.output, "tap Start the test");
        SCOPED_TRACE(joined(shown));
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "| Very good connection"), 1) << "the result, drawn once";
        const auto result = std::find(shown.begin(), shown.end(), "| Very good connection");
        EXPECT_EQ(std::count(result, shown.end(), "[3] ( Restart test )"), 1);
        EXPECT_EQ(std::count(result, shown.end(), "== Connection test =="), 0) << "the buttons alone";
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& line) { return line.rfind(">", 0) == 0; }), 1);
        EXPECT_EQ(shown.back(), "> ");
    }
    EXPECT_EQ(session.quit(), 0);
    std::filesystem::remove(scenarioFile);
}

// At --verbose the library's log lines stream in while the device list loads: they take the prompt down, and it
// comes back once after them, never alone between two of them. A line typed meanwhile is drawn again below them.
TEST(HostOnATerminalTest, LogLinesLeaveNoLonePromptAndTypedTextFollowsThem) {
    TerminalSession session({"--verbose"});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.readUntil([](const std::string& all) { return all.find("commands)\r\n> ") != std::string::npos; }, 10))
        << session.output;
    session.type("tap Device list\n");
    session.readFor(1.5);
    session.type("scr");  // typed while log lines come
    session.readFor(1.0);
    const auto shown = linesShown(session.output);
    const auto from = std::find(shown.begin(), shown.end(), "> tap Device list");
    ASSERT_NE(from, shown.end()) << session.output;
    std::size_t logLines = 0;
    for (auto line = from + 1; line != shown.end(); ++line) {
        if (line->find("DEBUG") != std::string::npos) ++logLines;
        if (line + 1 != shown.end()) {
            EXPECT_NE(line->rfind(">", 0), 0u) << "a prompt between the lines: " << *line;
        }
    }
    EXPECT_GT(logLines, 10u) << session.output;
    EXPECT_EQ(shown.back(), "> scr") << "the typed text, below the lines that came";
    session.type("een\n");
    session.readFor(0.3);
    const auto then = linesShown(session.output);
    EXPECT_NE(std::find(then.begin(), then.end(), "> screen"), then.end());
    EXPECT_EQ(session.quit(), 0);
}

// The lines since the `from`th byte of the output, as the terminal shows them.
std::vector<std::string> linesSince(const std::string& output, std::size_t from) {
    return linesShown(output.substr(from));
}

// Where the prompt that waits at the end of the output begins: what answers it follows on its line.
std::size_t promptAtEnd(const TerminalSession& session) {
    const auto& all = session.output;
    EXPECT_TRUE(all.size() >= 2 && all.compare(all.size() - 2, 2, "> ") == 0) << "a prompt waits";
    return all.size() < 2 ? 0 : all.size() - 2;
}

std::vector<std::string> promptLines(const std::vector<std::string>& lines) {
    std::vector<std::string> prompts;
    for (const auto& line : lines)
        if (line.rfind(">", 0) == 0) prompts.push_back(line);
    return prompts;
}

bool started(TerminalSession& session) {
    return session.started() &&
           session.readUntil([](const std::string& all) { return all.find("commands)\r\n> ") != std::string::npos; }, 20);
}

// Keys as a terminal sends them: Enter is CR, a paste of lines that end in CR LF is read as typed (two commands,
// no empty line between, no prompt alone); Esc then Enter is Enter; a typed tab shows escaped after the prompt and
// in what answers it, no tab byte reaching the terminal.
TEST(HostOnATerminalTest, KeysAndAPasteReadAsTyped) {
    TerminalSession session({});
    ASSERT_TRUE(started(session)) << session.output;
    const termios keys = session.settings();
    EXPECT_EQ(keys.c_lflag & (ICANON | ECHO), 0u) << "key mode";
    EXPECT_EQ(keys.c_iflag & ICRNL, 0u) << "a carriage return reaches the console as it is";

    std::size_t from = promptAtEnd(session);
    session.type("tap 3\r\nback\r\n");
    ASSERT_TRUE(session.readUntil(
        [from](const std::string& all) {
            const auto back = all.find("> back", from);
            return back != std::string::npos && all.find("== Kestrune host ==", back) != std::string::npos &&
                   all.compare(all.size() - 2, 2, "> ") == 0;
        },
        20))
        << session.output;
    session.readFor(0.3);  // a lone prompt would come in it
    EXPECT_EQ(promptLines(linesSince(session.output, from)), (std::vector<std::string>{"> tap 3", "> back", "> "}))
        << session.output.substr(from);

    from = promptAtEnd(session);
    session.type("screen\x1b\r");
    ASSERT_TRUE(session.promptAfter(from, "== Kestrune host ==")) << session.output.substr(from);
    EXPECT_EQ(promptLines(linesSince(session.output, from)), (std::vector<std::string>{"> screen", "> "}));

    from = promptAtEnd(session);
    session.type("he\tlp\r");
    ASSERT_TRUE(session.promptAfter(from, "unknown command")) << session.output.substr(from);
    const auto lines = linesSince(session.output, from);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "> he\\tlp"), lines.end()) << session.output.substr(from);
    EXPECT_EQ(session.output.find('\t'), std::string::npos) << "no tab byte reached the terminal";
    EXPECT_EQ(session.quit(), 0);
}

// ^D typed while earlier lines still wait their turn ends the input after them, as the end of a pipe would: both
// commands run and the host ends with status 0, its last prompt's line ended.
TEST(HostOnATerminalTest, CtrlDEndsTheInputAfterTheLinesTypedBefore) {
    TerminalSession session({});
    ASSERT_TRUE(started(session)) << session.output;
    const std::size_t from = promptAtEnd(session);
    session.type("wait 2\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.type("screen\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.type("\x04");
    const auto status = session.ended(20);
    ASSERT_TRUE(status) << "the host ended\n" << session.output.substr(from);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    const auto lines = linesSince(session.output, from);
    SCOPED_TRACE(joined(lines));
    EXPECT_EQ(promptLines(lines), (std::vector<std::string>{"> wait 2", "> screen", "> "}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "== Kestrune host =="), lines.end()) << "screen ran";
    EXPECT_EQ(session.output.substr(session.output.size() - 4), "> \r\n");
}

// A signal the launcher set to be ignored stays ignored: Ctrl-C does not end the host, which answers the next
// command. After a stop the shell had the terminal: once continued, key mode comes back and the prompt is drawn
// again with what was typed for it.
TEST(HostOnATerminalTest, AnIgnoredInterruptStaysIgnoredAndAContinueDrawsThePromptAgain) {
    TerminalSession session({}, /*ignoreInterrupt=*/true);
    ASSERT_TRUE(started(session)) << session.output;
    const termios keys = session.settings();
    ASSERT_NE(keys.c_lflag & ISIG, 0u) << "Ctrl-C sends SIGINT";
    std::size_t from = session.output.size();
    session.type("\x03");
    session.type("screen\r");
    ASSERT_TRUE(session.promptAfter(from, "== Kestrune host ==")) << session.output.substr(from);
    EXPECT_FALSE(session.ended(0)) << "the host goes on";

    session.type("scr");
    ASSERT_TRUE(session.readUntil([](const std::string& all) { return all.compare(all.size() - 5, 5, "> scr") == 0; }, 10))
        << session.output.substr(from);
    termios cooked = keys;  // as a shell leaves it while the host is stopped
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_iflag |= ICRNL;
    session.setSettings(cooked);
    from = session.output.size();
    ASSERT_EQ(::kill(session.pid(), SIGCONT), 0);
    ASSERT_TRUE(session.readUntil(
        [from](const std::string& all) { return all.find("\r\x1b[K> scr", from) != std::string::npos; }, 10))
        << session.output.substr(from);
    const termios again = session.settings();
    EXPECT_EQ(again.c_lflag & (ICANON | ECHO), 0u) << "key mode again";
    EXPECT_EQ(again.c_iflag & ICRNL, 0u);
    from = session.output.size();
    session.type("een\r");
    ASSERT_TRUE(session.promptAfter(from, "== Kestrune host ==")) << session.output.substr(from);
    EXPECT_EQ(session.quit(), 0);
}

// A signal that ends the host (Ctrl-C, abort, a crash signal) gives the terminal its settings back and leaves the
// cursor on a line of its own; the host ends by that signal, as it would have (a sanitizer's report of a crash
// signal ends it with the sanitizer's status instead).
TEST(HostOnATerminalTest, ASignalThatEndsTheHostGivesTheTerminalBack) {
    struct Case {
        const char* name;
        int signal;
        bool typed;  // Ctrl-C typed, else sent
    };
    // A SIGSEGV sent by kill() lands on any thread, also on one inside the thread sanitizer's runtime (creating a
    // thread) that holds a lock the sanitizer's crash report then waits for: under that sanitizer the crash signal
    // is left to the program, which is what this test looks at.
    const char* threadSanitizer = std::getenv("TSAN_OPTIONS");
    const std::vector<std::string> crashLeftToTheProgram{"TSAN_OPTIONS=" +
                                                         std::string(threadSanitizer ? threadSanitizer : "") +
                                                         " handle_segv=0"};
    for (const Case& c : {Case{"Ctrl-C", SIGINT, true}, Case{"abort", SIGABRT, false}, Case{"crash", SIGSEGV, false}}) {
        SCOPED_TRACE(c.name);
        TerminalSession session(hostProgram(), {}, c.signal == SIGSEGV ? crashLeftToTheProgram : std::vector<std::string>{},
                                false);
        ASSERT_TRUE(started(session)) << session.output;
        session.type("scr");
        ASSERT_TRUE(session.readUntil([](const std::string& all) { return all.compare(all.size() - 5, 5, "> scr") == 0; }, 10));
        const std::size_t typed = session.output.size();
        if (c.typed) {
            session.type("\x03");
        } else {
            ASSERT_EQ(::kill(session.pid(), c.signal), 0);
        }
        const auto status = session.ended(20);
        ASSERT_TRUE(status) << session.output.substr(typed);
        if (c.signal == SIGSEGV && WIFEXITED(*status)) {
            EXPECT_NE(WEXITSTATUS(*status), 0);
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << *status;
        }
        EXPECT_EQ(session.output.compare(typed, 2, "\r\n"), 0) << "the prompt's line ended\n"
                                                                << session.output.substr(typed);
        // As a new pseudo-terminal is: lines edited and echoed, a carriage return read as a line feed.
        const termios after = session.settings();
        EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
        EXPECT_NE(after.c_iflag & ICRNL, 0u);
    }
}

// A search and its cancel on the device list draw the screen once, the filtered list with it, and one prompt; so
// do type and clear, which reach the search field where the screen has no text field.
TEST(HostOnATerminalTest, ASearchIsDrawnOnceWithOnePrompt) {
    TerminalSession session({});
    ASSERT_TRUE(started(session)) << session.output;
    ASSERT_TRUE(session.step("tap Device list", "Old laptop")) << session.output;
    const auto drawnOnce = [&](const std::string& command, const std::string& shown) {
        SCOPED_TRACE(command);
        const std::size_t from = promptAtEnd(session);
        session.type(command + "\r");
        ASSERT_TRUE(session.promptAfter(from, shown)) << session.output.substr(from);
        session.readFor(0.3);  // a second drawing would come in it
        const auto lines = linesSince(session.output, from);
        SCOPED_TRACE(joined(lines));
        EXPECT_EQ(promptLines(lines), (std::vector<std::string>{"> " + command, "> "}));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "== My devices =="), 1);
        // Nothing drawn before the list landed: the field's line once, and one prompt written after the command
        // (none taken down again).
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("search: ") != std::string::npos; }),
                  1);
        const std::string after = session.output.substr(session.output.find('\n', from));
        std::size_t prompts = 0;
        for (auto at = after.find("> "); at != std::string::npos; at = after.find("> ", at + 2)) ++prompts;
        EXPECT_EQ(prompts, 1u);
    };
    drawnOnce("search kit", "Kitchen tablet");
    drawnOnce("cancel search", "Old laptop");
    drawnOnce("type kit", "Kitchen tablet");
    drawnOnce("clear", "Old laptop");
    EXPECT_EQ(session.quit(), 0);
}

// --- the program as a job of a shell ---

// The state of process `pid` as the system shows it (R running, S sleeping, T stopped, Z ended and not yet
// waited for), or 0 when it is gone.
char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto name = line.rfind(')');  // the program's name, in brackets, may hold anything
    return name == std::string::npos || name + 2 >= line.size() ? 0 : line[name + 2];
}

// The kestrune-host process whose parent is `parent`, or nothing.
std::optional<pid_t> hostChildOf(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parentId = 0;
        rest >> state >> parentId;
        if (parentId == parent && state != 'Z' && line.substr(open + 1, close - open - 1) == "kestrune-host")
            return std::stoi(name);
    }
    return std::nullopt;
}

// A shell's user, typing at it: a command and its output up to the next prompt.
class ShellUser {
public:
    explicit ShellUser(TerminalSession& shell) : shell_(shell) {}
    ~ShellUser() {
        if (host_ > 0 && processState(host_) != 0) ::kill(host_, SIGKILL);  // never left behind by a failed test
    }

    /// The shell's prompt has come since `from`.
    bool atPrompt(std::size_t from, double seconds = 5) {
        return shell_.readUntil(
            [from](const std::string& all) { return all.compare(from, 2, "$ ") == 0 || all.find("\n$ ", from) != std::string::npos; },
            seconds);
    }
    /// Runs `command`; answers what it wrote (nothing when the prompt did not come back).
    std::optional<std::string> run(const std::string& command) {
        const std::size_t from = shell_.output.size();
        shell_.type(command + "\r");
        if (!shell_.readUntil(
                [&](const std::string& all) {
                    const auto echoed = all.find(command + "\r\n", from);
                    return echoed != std::string::npos && all.find("\n$ ", echoed) != std::string::npos;
                },
                5))
            return std::nullopt;
        const auto begin = shell_.output.find(command + "\r\n", from) + command.size() + 2;
        return shell_.output.substr(begin, shell_.output.find("\n$ ", begin) + 1 - begin);
    }
    /// Starts the host as the shell's foreground job (in the background with `&`) and waits for its first
    /// screen, in the foreground with its prompt.
    bool startHost(const std::string& arguments, const std::string& behind = "") {
        const std::size_t from = shell_.output.size();
        shell_.type("'" + hostProgram() + "' " + arguments + behind + "\r");
        const std::string first = behind.empty() ? "commands)\r\n> " : "commands)\r\n";
        if (!shell_.readUntil([&](const std::string& all) { return all.find(first, from) != std::string::npos; }, 20))
            return false;
        host_ = hostChildOf(shell_.pid()).value_or(-1);
        return host_ > 0;
    }
    /// Ctrl-Z, typed while the host holds the terminal: answers whether the shell said it stopped, and it did.
    bool stop() {
        const std::size_t from = shell_.output.size();
        shell_.type("\x1a");
        const bool said = shell_.readUntil(
            [from](const std::string& all) {
                const auto stopped = all.find("Stopped", from);
                return stopped != std::string::npos && all.find("\n$ ", stopped) != std::string::npos;
            },
            5);
        return said && processState(host_) == 'T';
    }
    /// `bg`: answers where what followed it begins.
    std::optional<std::size_t> background() {
        const std::size_t from = shell_.output.size();
        if (!run("bg")) return std::nullopt;
        return from;
    }
    /// Whether the host runs, unstopped, after the shell read a command of its own (a host that read the
    /// terminal from the background would be stopped by it).
    bool runsBehindTheShell() {
        const auto answered = run("echo $((6 * 7))x");
        shell_.readFor(0.3);
        const char state = processState(host_);
        return answered && answered->find("42x") != std::string::npos && (state == 'S' || state == 'R');
    }
    /// What `stty -a` says of the terminal, without the shell's word on its jobs that may come before its prompt.
    std::optional<std::string> settings() {
        const auto said = run("stty -a");
        if (!said) return said;
        std::string settings;
        std::istringstream lines(*said);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind('[', 0) != 0) settings += line + '\n';
        return settings;
    }
    pid_t host() const { return host_; }

private:
    TerminalSession& shell_;
    pid_t host_ = -1;
};

// Under bash with job control, in the shell's session (where the terminal sends Ctrl-Z's stop): the host stopped
// by Ctrl-Z and continued by `bg` runs behind the shell without reading or setting the terminal, and what a flow
// that ends there prints comes as plain lines, neither taking the shell's line nor drawing a prompt. `fg` gives it
// the keys back with its prompt drawn once, with what was typed for it; a line typed then shows once and is
// answered. `kill %1` ends it in the background at once. Started with `&`, it draws no prompt and leaves the
// terminal alone until `fg`. The terminal's settings are the shell's after it all.
TEST(HostAsAJobTest, StoppedRunInTheBackgroundBroughtBackAndKilled) {
    const std::string bash = "/bin/bash";
    if (!std::filesystem::exists(bash)) GTEST_SKIP() << "no bash to run the host as a job";
    TerminalSession shell(TerminalSession::Shell{}, bash);
    ASSERT_TRUE(shell.started());
    ShellUser user(shell);
    ASSERT_TRUE(user.atPrompt(0, 10)) << shell.output;
    const auto settingsBefore = user.settings();
    ASSERT_TRUE(settingsBefore) << shell.output;
    // The typical home whose device list takes a second longer to load: it lands well after the loader's screen.
    std::ifstream in(gatewaysim::scenarioPath("typical-home"));
    std::string scenario((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(scenario.find("\"faults\""), std::string::npos);
    scenario.insert(scenario.find('{') + 1,
                    "\"faults\": [{\"kind\": \"Delay\", \"match\": \"Devices.Device.HGW:topology\", "
                    "\"delaySeconds\": 1.0}],");
    const auto scenarioFile =
        std::filesystem::temp_directory_path() / ("kestrune-host-job-" + std::to_string(::getpid()) + ".json");
    std::ofstream(scenarioFile) << scenario;
    const std::string slowList = "--scenario '" + scenarioFile.string() + "'";
    ASSERT_TRUE(user.startHost(slowList)) << shell.output;

    // Stopped with work under way that lands while the host runs in the background, as plain lines: the device
    // list's loading (stopped at the prompt the loader's screen ends with), then the flow's end by Back (stopped
    // before its screen has slid out). Brought back, the host takes the keys and draws the prompt it owes, once.
    struct Case {
        const char* command;
        const char* beforeStop;  // what shows when Ctrl-Z is typed
        const char* landed;      // what comes in the background
        const char* last;        // what comes after it
    };
    for (const Case& c : {Case{"tap Device list", "image: loader", "Old laptop", "Old laptop"},
                          Case{"back", "back\r\n", "[host] device list ended", "== Kestrune host =="}}) {
        SCOPED_TRACE(c.command);
        const std::size_t from = shell.output.size();
        shell.type(std::string(c.command) + "\r");
        ASSERT_TRUE(shell.readUntil(
            [&](const std::string& all) {
                return all.find(c.beforeStop, from) != std::string::npos &&
                       (c.beforeStop[0] != 'i' || all.compare(all.size() - 2, 2, "> ") == 0);
            },
            5))
            << shell.output.substr(from);
        ASSERT_EQ(shell.output.find(c.landed, from), std::string::npos) << "already there";
        ASSERT_TRUE(user.stop()) << shell.output.substr(from);
        const auto behind = user.background();
        ASSERT_TRUE(behind) << shell.output.substr(from);
        ASSERT_TRUE(shell.readUntil(
            [&](const std::string& all) {
                const auto landed = all.find(c.landed, *behind);
                return landed != std::string::npos && all.find(c.last, landed) != std::string::npos;
            },
            5))
            << shell.output.substr(*behind);
        EXPECT_TRUE(user.runsBehindTheShell()) << "state " << processState(user.host());
        {
            const std::string there = shell.output.substr(*behind);
            SCOPED_TRACE(there);
            EXPECT_EQ(there.find("\x1b[K"), std::string::npos) << "no line taken down";
            EXPECT_EQ(promptLines(linesShown(there)), std::vector<std::string>{}) << "no prompt of the host's";
        }
        const std::size_t back = shell.output.size();
        shell.type("fg\r");
        ASSERT_TRUE(shell.readUntil([](const std::string& all) { return all.compare(all.size() - 2, 2, "> ") == 0; }, 5))
            << shell.output.substr(back);
        shell.readFor(0.3);  // a second drawing would come in it
        EXPECT_EQ(occurrences(shell.output.substr(back), "> "), 1u) << shell.output.substr(back);
        EXPECT_EQ(shell.settings().c_lflag & (ICANON | ECHO), 0u) << "key mode";
    }

    // Stopped and brought back with text typed for the prompt: drawn once with it, and the line then typed shows
    // once, as the prompt's answer.
    shell.type("scr");
    ASSERT_TRUE(shell.readUntil([](const std::string& all) { return all.compare(all.size() - 5, 5, "> scr") == 0; }, 5));
    std::size_t from = shell.output.size();
    ASSERT_TRUE(user.stop()) << shell.output.substr(from);
    ASSERT_TRUE(user.background()) << shell.output.substr(from);
    EXPECT_TRUE(user.runsBehindTheShell()) << "state " << processState(user.host());
    from = shell.output.size();
    shell.type("fg\r");
    ASSERT_TRUE(shell.readUntil([](const std::string& all) { return all.compare(all.size() - 5, 5, "> scr") == 0; }, 5))
        << shell.output.substr(from);
    shell.readFor(0.3);
    EXPECT_EQ(occurrences(shell.output.substr(from), "> scr"), 1u) << shell.output.substr(from);
    const termios keys = shell.settings();
    EXPECT_EQ(keys.c_lflag & (ICANON | ECHO), 0u) << "key mode";
    EXPECT_EQ(keys.c_iflag & ICRNL, 0u);
    const std::size_t typed = shell.output.size();
    shell.type("een\r");
    ASSERT_TRUE(shell.promptAfter(typed, "== Kestrune host ==", 5)) << shell.output.substr(from);
    EXPECT_EQ(occurrences(shell.output.substr(typed), "een"), 1u) << "shown once\n" << shell.output.substr(typed);
    EXPECT_EQ(promptLines(linesSince(shell.output, from)), (std::vector<std::string>{"> screen", "> "}))
        << shell.output.substr(from);

    // Stopped, run in the background, and killed there: it ends at once.
    ASSERT_TRUE(user.stop()) << shell.output.substr(typed);
    ASSERT_TRUE(user.background()) << shell.output.substr(typed);
    EXPECT_TRUE(user.runsBehindTheShell()) << "state " << processState(user.host());
    from = shell.output.size();
    shell.type("kill %1\r");
    const auto killed = std::chrono::steady_clock::now();
    while (processState(user.host()) != 0 && processState(user.host()) != 'Z' &&
           std::chrono::steady_clock::now() - killed < std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const char state = processState(user.host());
    EXPECT_TRUE(state == 0 || state == 'Z') << "state " << state << " a second after kill %1";
    ASSERT_TRUE(user.atPrompt(from)) << shell.output.substr(from);
    EXPECT_EQ(user.settings(), settingsBefore);

    // Started in the background: its first screen as plain lines, no prompt, the terminal left alone; `fg` gives
    // it the keys, with its prompt; it ends by quit, the terminal as it was.
    from = shell.output.size();
    ASSERT_TRUE(user.startHost("", " &")) << shell.output.substr(from);
    EXPECT_TRUE(user.runsBehindTheShell()) << "state " << processState(user.host());
    EXPECT_EQ(promptLines(linesShown(shell.output.substr(from))), std::vector<std::string>{})
        << shell.output.substr(from);
    from = shell.output.size();
    shell.type("fg\r");
    ASSERT_TRUE(shell.readUntil([](const std::string& all) { return all.compare(all.size() - 2, 2, "> ") == 0; }, 5))
        << shell.output.substr(from);
    EXPECT_EQ(shell.settings().c_lflag & (ICANON | ECHO), 0u) << "key mode";
    from = shell.output.size();
    shell.type("quit\r");
    ASSERT_TRUE(user.atPrompt(from)) << shell.output.substr(from);
    EXPECT_EQ(user.settings(), settingsBefore);
    shell.type("exit\r");
    EXPECT_TRUE(shell.ended(5));
    std::filesystem::remove(scenarioFile);
}

}  // namespace
