#pragma once
// What reached the simulated gateway, in arrival order, for tests to assert on. Thread-safe: the server's
// threads append while a test reads snapshots.
//
//   auto log = sim.requestLog();                       // a copy
//   EXPECT_EQ(log.at(0).callName, "sah.Device.Information:createContext");
//   EXPECT_EQ(log.at(1).header("X-Context"), contextId);
//   EXPECT_EQ(log.at(1).json["parameters"]["traverse"], "down");
//
// Trap: a request is logged when it arrives, before any fault, delay or hold; a dropped or hung call is in the
// log too. The log keeps secrets (password, context id, cookie) as sent: it is for tests, not for printing.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"

namespace gatewaysim {

struct LoggedRequest {
    std::string method;  ///< "POST"
    std::string path;    ///< "/ws", "/sysbus/NMC/Wifi:get" (without the query)
    std::string target;  ///< path with the query as sent ("/ws?service=webif")
    /// Header fields in the order received, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// The body parsed as JSON; discarded (is_discarded()) when the body is not JSON.
    nlohmann::json json = nlohmann::json::value_t::discarded;
    /// "service:method" of a "/ws" call, "object/path:method" of a "/sysbus/" call, empty otherwise.
    std::string callName;
    /// Client port of the exchange (names the exchange for platform::RequestHold).
    int remotePort = -1;
    /// The exchange of this process that sent it (platform::activity::exchangeConnectedFrom); 0 for a client
    /// outside the process.
    std::uint64_t exchange = 0;
    /// platform::Clock::now() at arrival.
    platform::TimeInterval time = 0.0;

    /// The first header with this name (case-insensitive); empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

class RequestLog {
public:
    void append(LoggedRequest request);
    std::vector<LoggedRequest> snapshot() const;
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LoggedRequest> requests_;
};

}  // namespace gatewaysim
