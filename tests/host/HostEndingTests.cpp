// The host ended while a flow's screens are still moving (Back, the host's cancel and quit at once, the list still
// sliding out): the flow's end is told once, and nothing the flow made outlives the host's end. In the process, the
// flow's screens go once the host and its clock have gone, though the Back's end never ran; as a program, the host
// exits 0, and on the address sanitizer's build (whose leak check runs at the exit) with no leak report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "HostApp.h"
#include "HostConsole.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/HostScript.h"

namespace fs = std::filesystem;

namespace {

struct FlowToEnd {
    const char* name;
    const char* key;    // for "launch"
    const char* ended;  // the host's line
    std::vector<std::string> arguments;
};
void PrintTo(const FlowToEnd& f, std::ostream* os) { *os << f.name; }

const FlowToEnd kFlows[] = {
    {"DeviceList", "device-list", "[host] device list ended", {}},
    {"WifiTest", "wifi-test", "[host] Wi-Fi test ended", {}},
    {"Booster", "booster", "[host] booster flow ended", {"--scenario", "booster-install"}},
    {"ExtenderSetup", "extender-setup", "[host] extender setup ended", {}},
};

/// The flow on screen, then `ending` with no wait between its commands.
std::string endingScript(const FlowToEnd& flow, const std::string& ending) {
    return std::string("launch ") + flow.key + "\nwait 3\n" + ending;
}
constexpr const char* kBackCancelQuit = "back\ncancel\nquit\n";

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

/// Every screen from `vc` down: its children (a navigation controller's stack among them) and what it presents.
void collectScreens(const std::shared_ptr<platform::ViewController>& vc,
                    std::vector<std::weak_ptr<platform::ViewController>>& out) {
    if (!vc) return;
    for (const auto& seen : out)
        if (seen.lock() == vc) return;
    out.push_back(vc);
    for (const auto& child : vc->childViewControllers()) collectScreens(child, out);
    if (!vc->parentViewController()) collectScreens(vc->presentedViewController(), out);
}

class FlowEndedAtOnceTest : public ::testing::TestWithParam<FlowToEnd> {};

// The Back's pop is still running when the host ends: its end never runs, and yet the flow's screens go.
TEST_P(FlowEndedAtOnceTest, InTheProcessItsScreensGoWithTheHost) {
    const auto& flow = GetParam();
    // Touches taken by a change that a case before left running (had its screens been kept) come back first.
    platform::Application::shared().resetForTesting();
    std::vector<std::weak_ptr<platform::ViewController>> screens;
    const std::string transcript = kestrune::testing::runHostScript(
        flow.arguments, endingScript(flow, std::string("note screens\n") + kBackCancelQuit),
        [&screens](kestrune::host::HostApp&, kestrune::host::HostConsole& console) {
            console.addCommand("note", "note screens", [&screens](const std::string&) -> std::optional<std::string> {
                collectScreens(platform::Window::key().rootViewController(), screens);
                return std::nullopt;
            });
        });
    EXPECT_EQ(countOf(transcript, flow.ended), 1u) << transcript;
    ASSERT_GT(screens.size(), 2u) << "the flow's screens were not on screen\n" << transcript;
    for (const auto& screen : screens) {
        const auto alive = screen.lock();
        EXPECT_EQ(alive, nullptr) << (alive ? alive->debugName() : "") << " outlived the host";
    }
}

struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

/// The kestrune-host program (built next to the tests) in script mode, reading `script` on its standard input.
ProgramRun runHostProgram(std::vector<std::string> arguments, const std::string& script) {
    ProgramRun run;
    // <build>/tools/gateway-sim/gateway-sim -> <build>/examples/host/kestrune-host
    const auto build = fs::path(kestrune::testing::gatewaySimProgram()).parent_path().parent_path().parent_path();
    const std::string program = (build / "examples" / "host" / "kestrune-host").string();
    const auto stem = fs::temp_directory_path() / ("kestrune-host-ending-" + std::to_string(::getpid()));
    const std::string in = stem.string() + ".in", out = stem.string() + ".out", err = stem.string() + ".err",
                      defaults = stem.string() + ".json";
    std::ofstream(in) << script;
    if (::access(program.c_str(), X_OK) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{program, "--script", "-"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Settings of its own, not the user's.
    std::vector<std::string> environment{"KESTRUNE_DEFAULTS_FILE=" + defaults};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("KESTRUNE_DEFAULTS_FILE=", 0) != 0) environment.push_back(*e);
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::stringstream output, errors;
    output << std::ifstream(out).rdbuf();
    errors << std::ifstream(err).rdbuf();
    run.output = output.str();
    run.errors = errors.str();
    for (const auto& file : {in, out, err, defaults}) fs::remove(file);
    return run;
}

struct ProgramEnding {
    const char* name;
    const char* commands;
};
void PrintTo(const ProgramEnding& e, std::ostream* os) { *os << e.name; }

const ProgramEnding kProgramEndings[] = {
    {"BackCancelQuit", kBackCancelQuit},
    // The quit ends the flow itself, as the host's cancel does.
    {"BackQuit", "back\nquit\n"},
};

class HostProgramEndedAtOnceTest : public ::testing::TestWithParam<std::tuple<FlowToEnd, ProgramEnding>> {};

// On the address sanitizer's build the leak check runs as the program exits: a flow's screens kept by a transition
// that never ended show as a leak report and exit status 1.
TEST_P(HostProgramEndedAtOnceTest, ExitsZeroWithNothingLeft) {
    const auto& [flow, ending] = GetParam();
    const auto run = runHostProgram(flow.arguments, endingScript(flow, ending.commands));
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(countOf(run.output, flow.ended), 1u) << run.output;
    // "ERROR: LeakSanitizer: detected memory leaks", or another sanitizer's report.
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Flows, FlowEndedAtOnceTest, ::testing::ValuesIn(kFlows),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Flows, HostProgramEndedAtOnceTest,
                         ::testing::Combine(::testing::ValuesIn(kFlows), ::testing::ValuesIn(kProgramEndings)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
