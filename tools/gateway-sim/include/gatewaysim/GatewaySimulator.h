#pragma once
// The simulated Harbex gateway: a real HTTP server on 127.0.0.1 that speaks the gateway's local JSON interface
// and answers from a scenario file. Tests run it in-process on an ephemeral port; the `gateway-sim` executable
// runs the same code on the real clock for the terminal host and for people.
//
//   platform::TaskEnvironment env;                       // first, so the simulator's holds run on mock time
//   gatewaysim::GatewaySimulator sim;
//   sim.start("typical-home");                           // port 0: ephemeral; returns once listening
//   std::string base = "http://" + sim.host() + ":" + std::to_string(sim.port());
//   sim.injectFault(gatewaysim::Fault::httpStatus(500));  // the next call answers 500
//   ...
//   sim.requestLog();                                    // what arrived, in order
//   sim.stop();                                          // also done by the destructor
//
// What it answers:
// - Login: POST "/ws" with "Authorization: X-Sah-Login" and {"service":"sah.Device.Information","method":
//   "createContext","parameters":{"applicationName":..,"username":..,"password":..}}. With the scenario's
//   credentials: 200, {"status":0,"data":{"contextID":<random>,"username":..,"groups":..}} and the header
//   "Set-Cookie: <kCookieName>=<random>; path=/". A new login replaces the current context. Wrong credentials:
//   401 with a JSON error, no cookie, no context. A body that is not JSON: 400.
// - Every other call must carry "Authorization: X-Sah <contextID>", "X-Context: <contextID>" and a "Cookie"
//   holding "<kCookieName>=<value>" of the current context, or it is answered 401.
// - Service calls (POST "/ws", {"service","method","parameters"}) and object calls (POST "/sysbus/<object
//   path>:<method>", {"parameters"}) go to one handler each; a call without a handler gets the gateway's error
//   shape: 200 {"status":null,"errors":[{"error":<code>,"description":<text>,"info":<call>}]}.
//   Calls answered today: "Devices.Device.HGW:topology" ({"expression":"guest or lan","traverse":"down"}),
//   answered {"status":[<the scenario's root node>]}; "eventmanager:get_events", the event channel as a long
//   poll (see src/EventChannels.h).
//
// Traps:
// - Delays, hangs and long polls wait on platform::Clock through platform::RequestHold, so under a
//   TaskEnvironment they end only when the test moves mock time. Wait for heldRequestCount() before moving it.
// - A held call also ends when its client closes the connection (gives up, is cancelled, ends): it is then
//   closed unanswered and its worker is free again, so a hang polled for hours keeps no more of the 16 workers
//   than there are calls in flight. The client's close is seen on real time, shortly after it happens.
// - The port is the simulator's alone: no port reuse, so a port another server listens on is refused with the
//   system's reason ("address already in use").
// - stop() releases every hold (a held call is closed without an answer) and joins the server's threads; it must
//   not be called from inside a request (the server's own threads).
// - The request log keeps secrets as sent; never print it.
// - start() sets SIGPIPE to ignored when it is at its default, for the whole process: a client that gives up
//   on a held call must not kill the process when the answer is written.
// - scenario() and credentials() are valid once start() has been called.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gatewaysim/Fault.h"
#include "gatewaysim/RequestLog.h"
#include "gatewaysim/Scenario.h"

namespace gatewaysim {

class GatewaySimulator {
public:
    /// Name of the login cookie: "Cookie" must hold "<kCookieName>=<value>".
    static constexpr const char* kCookieName = "sessid";

    GatewaySimulator();
    ~GatewaySimulator();
    GatewaySimulator(const GatewaySimulator&) = delete;
    GatewaySimulator& operator=(const GatewaySimulator&) = delete;

    /// Starts serving `scenario` on 127.0.0.1:`port` (0: an ephemeral port); returns once listening.
    /// Throws std::runtime_error when already running or when the port cannot be bound (its text ends with the
    /// reason, such as "address already in use").
    void start(const Scenario& scenario, int port = 0);
    /// The same with a scenario name ("typical-home") or path; throws what loadScenario throws.
    void start(const std::string& scenarioNameOrPath, int port = 0);
    /// Ends every hold (held calls are closed unanswered), stops listening and joins. Idempotent.
    void stop();
    bool isRunning() const;

    int port() const;
    std::string host() const { return "127.0.0.1"; }
    /// "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    const Scenario& scenario() const;
    const Credentials& credentials() const;

    /// The current login context stops being accepted; the next call without a fresh login gets 401.
    void expireContext();
    /// The context id of the current login, empty when none.
    std::string currentContextId() const;

    /// Adds a fault for the next `fault.count` matching calls (see Fault.h).
    void injectFault(Fault fault);
    void clearFaults();
    /// Calls still to be hit by injected faults, summed over all faults.
    int pendingFaultCalls() const;

    /// Requests currently held on purpose (an injected delay or hang, a long poll): counted once the hold has
    /// begun (its deadline is on the clock, so mock time may move), no longer once it has ended (its deadline, a
    /// release, its client gone: for a client of this process, as its exchange ends).
    int heldRequestCount() const;
    /// Ends every hold now: a delayed call answers at once, a hung call is closed unanswered.
    void releaseHeldRequests();

    /// Event channel ("eventmanager:get_events"): queues `event` ({"data":{"handler":..,"object":{..}}}) on every
    /// channel subscribed to it, waking a waiting long poll.
    void postEvent(const nlohmann::json& event);
    /// Plays the scenario's pairing timeline ("events"."pairingTimeline") from now; it also starts by itself when
    /// a channel subscribes to "SAHPairing".
    void startPairingTimeline();
    std::size_t openEventChannelCount() const;

    /// Changes the home as a set call would (under the home's lock): later reads answer from the changed
    /// document (its "topology" and the other sections). For tests that make the home change by itself (an
    /// extender switched off, a device leaving).
    void updateHome(const std::function<void(nlohmann::json& document)>& change);

    /// The booster (see src/BoosterModel.h for the change's members): WWAN mode, presence and activity in the
    /// topology, multipath TCP, mobile link readings, a failing presence read. Now, or `seconds` from now on
    /// platform::Clock. The scenario's "booster"."timeline" is played from start().
    ///   sim.changeBooster({{"bars", 2}});
    ///   sim.changeBoosterAfter(35.0, {{"present", true}, {"active", true}});
    void changeBooster(const nlohmann::json& change);
    void changeBoosterAfter(double seconds, const nlohmann::json& change);

    std::vector<LoggedRequest> requestLog() const;
    std::size_t requestCount() const;

    /// A moment in the traffic, to ask later what was begun after it (a flow's end told to the host).
    struct TrafficMark {
        std::size_t logged = 0;      ///< requests logged by then
        std::uint64_t exchange = 0;  ///< the newest exchange this process had begun by then
    };
    TrafficMark trafficMark() const;
    /// The requests begun after `mark`, in arrival order: those of this process whose exchange began after it,
    /// whenever they arrived, and those of clients outside the process logged after it. A request of this
    /// process already on its way at the mark is not among them, however late the server read it: a request
    /// count taken at the mark can miss it, since the server reads on its own threads in real time. A mark does
    /// not survive clearRequestLog().
    std::vector<LoggedRequest> requestsBegunSince(const TrafficMark& mark) const;
    /// The same, by call name (the path of a request that names no call).
    std::vector<std::string> callsBegunSince(const TrafficMark& mark) const;
    /// The rule behind both, for a copy of the log: whether the request logged at `index`, sent by `exchange`
    /// (LoggedRequest::exchange), was begun after `mark`.
    static bool begunAfter(std::uint64_t exchange, std::size_t index, const TrafficMark& mark);
    void clearRequestLog();
    /// Called on the server's thread for each request as it arrives (after it is logged); must not block.
    void setRequestObserver(std::function<void(const LoggedRequest&)> observer);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gatewaysim
