// Every line the terminal host prints goes out whole: a log line with its newline in one write, and the host's own
// line, however it is put together, in one write once it ends, so a log line that comes meanwhile never lands
// inside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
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

// A line that comes while the prompt waits for the user takes it down (off a terminal: the line goes below it),
// whichever descriptor of the terminal it comes on; the prompt is not written again after each line but once, by
// the console, when they have stopped. A file elsewhere gets its lines as they are. Once the user's line has
// ended the prompt, lines go out as they are.
TEST(HostPromptTest, ALineThatComesWhileThePromptWaitsTakesItDown) {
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
    EXPECT_FALSE(kestrune::host::promptTakenDownFor());
    screen("[host] device list ended\n");
    log("[Info] teardown done\n");
    (*logFile)("[Info] in the log file\n");
    EXPECT_TRUE(kestrune::host::promptTakenDownFor());
    screen("> ");  // drawn again
    screen("> ");  // shown already
    EXPECT_FALSE(kestrune::host::promptTakenDownFor());
    kestrune::host::promptAnswered();
    screen("== My devices ==\n");
    screen("> ");
    EXPECT_TRUE(kestrune::host::answerPrompt("help"));
    ::close(terminal[1]);
    ::close(standardError);
    std::string shown;
    char chunk[256];
    for (ssize_t n; (n = ::read(terminal[0], chunk, sizeof chunk)) > 0;) shown.append(chunk, static_cast<std::size_t>(n));
    ::close(terminal[0]);
    EXPECT_EQ(shown, "== Kestrune host ==\n> \n[host] device list ended\n[Info] teardown done\n> "
                     "== My devices ==\n> help\n");
    logFile.reset();
    std::ifstream file(logPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "[Info] in the log file\n");
    std::filesystem::remove(logPath);
}

// A pseudo-terminal that passes the bytes on as written, and what reached it.
class RawTerminal {
public:
    RawTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        termios raw{};
        if (terminal_ < 0 || ::tcgetattr(terminal_, &raw) != 0) return;
        ::cfmakeraw(&raw);
        ::tcsetattr(terminal_, TCSANOW, &raw);
    }
    ~RawTerminal() {
        for (const int fd : {terminal_, master_})
            if (fd >= 0) ::close(fd);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    /// The end the program writes to; -1 when there is none.
    int fd() const { return master_ >= 0 ? terminal_ : -1; }
    /// Closes the program's end and answers everything that was written to it.
    std::string shown() {
        ::close(terminal_);
        terminal_ = -1;
        std::string all;
        char chunk[256];
        for (ssize_t n; (n = ::read(master_, chunk, sizeof chunk)) > 0;) all.append(chunk, static_cast<std::size_t>(n));
        return all;
    }

private:
    int master_ = -1;
    int terminal_ = -1;
};

// On a terminal, what the user types shows after the prompt as typed (escaped); a line that comes clears the
// prompt's line for itself, and the prompt comes back with the typed text; the answer completes the line.
TEST(HostPromptTest, OnATerminalTheTypedTextFollowsThePromptWhereverItIsDrawn) {
    RawTerminal terminal;
    ASSERT_GE(terminal.fd(), 0);
    auto screen = kestrune::host::writerToFileDescriptor(terminal.fd());
    kestrune::host::setPromptInput("ta");  // typed ahead: waits for the prompt
    screen("> ");
    kestrune::host::setPromptInput("tap K\xc3");  // half a character: shown once it is whole
    kestrune::host::setPromptInput("tap K\xc3\xa9\x1b");
    screen("[host] device list ended\n");
    kestrune::host::setPromptInput("tap K\xc3\xa9");  // erased while the prompt is down
    screen("> ");
    kestrune::host::setPromptInput("tap ");
    EXPECT_TRUE(kestrune::host::answerPrompt("tap 3"));
    screen("[Info] after the answer\n");
    EXPECT_EQ(terminal.shown(), "> tap K\xc3\xa9\\x1b\r\x1b[K[host] device list ended\n> tap K\xc3\xa9\r\x1b[K> tap 3\n"
                     "[Info] after the answer\n");
}

// A stop takes the prompt's line away (the handler ends it, the shell writes its own lines): a line that comes
// after it goes out as it is, not over the shell's line; once the keys are back the prompt is drawn again with the
// text typed for it, once, however often the input says so, and the console's own prompt does not draw it again.
TEST(HostPromptTest, AfterAStopThePromptIsDrawnAgainOnceWithItsTypedText) {
    RawTerminal terminal;
    ASSERT_GE(terminal.fd(), 0);
    auto screen = kestrune::host::writerToFileDescriptor(terminal.fd());
    screen("> ");
    kestrune::host::setPromptInput("scr");
    kestrune::host::endTerminalLine();  // stopped
    screen("[host] device list ended\n");
    kestrune::host::drawPromptAgain();  // the keys back
    kestrune::host::drawPromptAgain();
    screen("> ");
    kestrune::host::setPromptInput("scre");
    EXPECT_TRUE(kestrune::host::answerPrompt("screen"));
    EXPECT_EQ(terminal.shown(), "> scr\n[host] device list ended\n\r\x1b[K> scre" "en\n");
}

}  // namespace
