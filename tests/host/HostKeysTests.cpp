// The keys of a line typed at a terminal, as the console reads them in key mode.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "HostKeys.h"

namespace {

// One row of the table: the bytes a terminal sends, and the lines, the unfinished line and the end
// flag expected once every byte has been fed.
struct KeysCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // the lines ended by Enter
    std::string typed;               // the line still being typed
    // The result of the last take call. It is expected true only when ^D comes with nothing typed.
    bool ended = false;
};

TEST(HostLineKeysTest, EachKeyAsATerminalSendsIt) {
    const KeysCase cases[] = {
        {"a pasted CR LF is one Enter", "tap 3\r\nback\r\n", {"tap 3", "back"}, ""},
        {"CR, LF and CR LF one Enter each", "a\rb\nc\r\nd\n\r", {"a", "b", "c", "d", ""}, ""},
        {"two line feeds are two Enters", "\n\n", {"", ""}, ""},
        {"two CR LF in a row", "\r\n\r\n", {"", ""}, ""},
        {"Esc then Enter keeps the Enter", "screen\x1b\r", {"screen"}, ""},
        {"Esc then LF keeps the Enter", "screen\x1b\n", {"screen"}, ""},
        {"an arrow key is left out", "ab\x1b[Dc\x1bOA\r", {"abc"}, ""},
        {"a sequence cut short by Enter", "x\x1b[1\r", {"x"}, ""},
        {"Esc and a key (Alt) is the key", "\x1bq", {}, "q"},
        {"Esc then Backspace erases", "ab\x1b\x7f", {}, "a"},
        {"^D after lines typed ends after them", "wait 2\rscreen\r\x04", {"wait 2", "screen"}, "", true},
        {"^D on an empty line ends", "\x04", {}, "", true},
        {"^D after text typed does nothing", "scr\x04", {}, "scr"},
        {"Backspace erases a whole character", "caf\xc3\xa9\x7f\b", {}, "ca"},
        {"^W erases a word, ^U the line", "one two \x17|\x15new", {}, "new"},
        {"^V takes the next key as it is", "\x16\x04\x16\r", {}, "\x04\r"},
        {"a tab is typed as it is", "a\tb\r", {"a\tb"}, ""},
    };
    // Each case gets its own LineKeys, text and line queue, so a pending Esc or ^V cannot carry
    // into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kestrune::host::LineKeys keys;
        std::string typed;
        std::deque<std::string> lines;
        bool ended = false;
        for (const char byte : c.bytes) {
            // Once take reports the end, no byte may follow, so ^D must be a case's last byte.
            ASSERT_FALSE(ended) << "a key after the end";
            // The cast makes UTF-8 bytes such as 0xC3 reach take as 195 rather than a negative
            // value.
            ended = keys.take(static_cast<unsigned char>(byte), typed, lines);
        }
        // The deque is copied into a vector so it compares, in order, with the expected lines.
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
        EXPECT_EQ(typed, c.typed);
        EXPECT_EQ(ended, c.ended);
    }
}

}  // namespace
