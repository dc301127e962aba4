// The host's cancel right after a touch that starts gateway work on the configuration check and the extender
// details (a fix, a merge, a check, a rename, a brightness move, an unpair, Back on the device list's details),
// at once and 0.2 s and 0.5 s later, through the terminal host in script mode: one "ended" line, the host's home
// back, and no gateway call after the line (the library's log, with --verbose, shows each call as it goes out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostScript.h"

namespace {

// On the firmware R4.2.1 the home screen's button refuses the extender setup (not supported there): the walks
// start it with the host's launch call, which is made whatever the support answer.
const char* kToTheConnectionType =
    "launch extender-setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n";
const std::string kToTheWPSIssue = std::string(kToTheConnectionType) + "tap By Wi-Fi\nwait 3\n";
const std::string kToTheMergeIssue = std::string(kToTheConnectionType) + "tap By cable\nwait 3\n";
const char* kToTheOfficeDetails = "launch extender-setup\nwait 2\ntap Meshel office\nwait 1\n";

struct Interruption {
    const char* name;
    std::string before;  // the walk to the screen and the touch
    const char* ended;
};
void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class EndingHostTest : public ::testing::TestWithParam<std::tuple<Interruption, const char*>> {};

TEST_P(EndingHostTest, TheHostsCancelEndsOnceAndNothingReachesTheGatewayAfter) {
    const auto& [c, wait] = GetParam();
    const std::string script = c.before + wait + "cancel\nwait 30\nquit\n";
    const std::string transcript =
        kestrune::testing::runHostScript({"--model", "1", "--firmware", "R4.2.1", "--verbose"}, script);
    ASSERT_EQ(count(transcript, c.ended), 1u) << transcript;
    const auto ended = transcript.find(c.ended);
    EXPECT_EQ(transcript.find("=====Outgoing HTTP request=====", ended), std::string::npos) << transcript.substr(ended);
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;  // every touch of the walk went in
    EXPECT_GT(transcript.rfind("== Kestrune host =="), ended) << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Touches, EndingHostTest,
    ::testing::Combine(
        ::testing::Values(
            Interruption{"Fix", kToTheWPSIssue + "tap Switch on WPS\n", "[host] extender setup ended"},
            Interruption{"Merge", kToTheMergeIssue + "tap Use the same settings\nwait 1\ntap mergeConfirm\n",
                         "[host] extender setup ended"},
            Interruption{"Check", std::string(kToTheConnectionType) + "tap By Wi-Fi\n", "[host] extender setup ended"},
            Interruption{"Rename", std::string(kToTheOfficeDetails) + "tap Name\nwait 1\nclear\ntype Attic\ntap Done\n",
                         "[host] extender setup ended"},
            Interruption{"Brightness", std::string(kToTheOfficeDetails) + "slider 4 30\n", "[host] extender setup ended"},
            Interruption{"Unpair", std::string(kToTheOfficeDetails) + "tap Remove this Meshel\nwait 1\ntap Remove\n",
                         "[host] extender setup ended"},
            Interruption{"DeviceListDetailsBack", "tap Device list\nwait 3\ntap Meshel office\nwait 1\ntap Back\n",
                         "[host] device list ended"}),
        ::testing::Values("", "wait 0.2\n", "wait 0.5\n")),
    [](const auto& info) {
        const std::string wait = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) +
               (wait.empty() ? "AtOnce" : wait == "wait 0.2\n" ? "After200ms" : "After500ms");
    });

}  // namespace
