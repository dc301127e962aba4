// Every line the terminal host prints goes out whole: a log line with its newline in one write, and the host's own
// line, however it is put together, in one write once it ends, so a log line that comes meanwhile never lands
// inside it.
#include <gtest/gtest.h>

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

}  // namespace
