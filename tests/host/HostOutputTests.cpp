// Every line the terminal host prints goes out whole: a log line with its newline in one write, and the host's own
// line, however it is put together, in one write once it ends, so a log line that comes meanwhile never lands
// inside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HostOutput.h"

namespace {

using kestrune::host::HostLineBuffer;
using kestrune::host::HostLogger;

// Both streams on one terminal: every piece written, in order.
class HostOutputTest : public ::testing::Test {
protected:
    std::vector<std::string> written;
    kestrune::host::TextWriter writer = [this](std::string_view text) { written.emplace_back(text); };
    HostLineBuffer buffer{writer};
    std::ostream screen{&buffer};
    HostLogger logger{writer};
};

TEST_F(HostOutputTest, ALogLineComesWithItsNewlineInOneWrite) {
    logger.ks_logDebug("[Debug] -[KSRequestOperation start] operation is executing: NO");
    logger.ks_logError("[Error] no answer");
    EXPECT_EQ(written, (std::vector<std::string>{"[Debug] -[KSRequestOperation start] operation is executing: NO\n",
                                                 "[Error] no answer\n"}));
}

TEST_F(HostOutputTest, ALogLineNeverLandsInsideTheHostsLine) {
    screen << "[host] " << "device list";
    logger.ks_logInfo("[Info] teardown done");
    screen << " ended\n" << "== Kestrune host ==\n" << "> ";
    EXPECT_EQ(written, (std::vector<std::string>{"[Info] teardown done\n", "[host] device list ended\n",
                                                 "== Kestrune host ==\n"}));
    // The prompt has no newline: it goes out when flushed.
    screen << std::flush;
    EXPECT_EQ(written.back(), "> ");
}

// A line that comes while the prompt waits for the user goes below the prompt, which follows it again, whichever
// descriptor of the terminal it comes on; a file elsewhere gets its lines as they are. Once the user's line has
// ended the prompt, lines go out as they are.
TEST(HostPromptTest, ALineThatComesWhileThePromptWaitsGoesBelowIt) {
    int terminal[2];
    ASSERT_EQ(::pipe(terminal), 0);
    const int standardError = ::dup(terminal[1]);  // the same terminal
    const auto logPath = std::filesystem::temp_directory_path() / ("kestrune-prompt-" + std::to_string(::getpid()));
    std::string error;
    auto logFile = kestrune::host::writerToFile(logPath.string(), &error);
    ASSERT_TRUE(logFile) << error;
    auto screen = kestrune::host::writerToFileDescriptor(terminal[1]);
    auto log = kestrune::host::writerToFileDescriptor(standardError);
    screen("== Kestrune host ==\n> ");
    screen("[host] device list ended\n");
    log("[Info] teardown done\n");
    (*logFile)("[Info] in the log file\n");
    screen("> ");  // shown already
    kestrune::host::promptAnswered();
    screen("== My devices ==\n");
    screen("> ");
    kestrune::host::promptAnswered();
    ::close(terminal[1]);
    ::close(standardError);
    std::string shown;
    char chunk[256];
    for (ssize_t n; (n = ::read(terminal[0], chunk, sizeof chunk)) > 0;) shown.append(chunk, static_cast<std::size_t>(n));
    ::close(terminal[0]);
    EXPECT_EQ(shown, "== Kestrune host ==\n> \n[host] device list ended\n> \n[Info] teardown done\n> "
                     "== My devices ==\n> ");
    logFile.reset();
    std::ifstream file(logPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "[Info] in the log file\n");
    std::filesystem::remove(logPath);
}

}  // namespace
