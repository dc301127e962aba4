#pragma once
// A misbehaviour the simulated gateway shows for the next `count` calls that match.
//
//   sim.injectFault(gatewaysim::Fault::httpStatus(500, 2).on("Devices.Device.HGW:topology"));
//   sim.injectFault(gatewaysim::Fault::delay(12.0));          // the next call answers 12 s later (platform clock)
//   sim.injectFault({gatewaysim::Fault::Kind::NotJson, 3});    // kind, count, match
//   sim.injectFault(gatewaysim::Fault::rawBody("{\"status\":\"\xff\"}"));  // these bytes as the answer
//
// Matching: an empty `match` matches every call; otherwise it is compared, exactly, with the request path
// ("/ws", "/sysbus/NMC/Wifi:get"), with the call's name ("Devices.Device.HGW:topology" for a "/ws" service
// call, "NMC/Wifi:get" for an object call) and, for service calls, with the service alone ("Devices.Device.HGW").
// The login ("createContext" under "Authorization: X-Sah-Login") is never affected unless `includeLogin` is set.
//
// Faults apply in the order they were injected: each call takes the first fault that matches and still has
// calls left. A fault is decided when the request arrives, before the context is checked.
//
// Traps: Delay and Hang hold the request on platform::Clock; under a TaskEnvironment the answer comes only when
// the test moves mock time (fastForwardBy), and a test must wait for the hold to start (heldRequestCount())
// before it moves time, or the deadline is counted from the later time.
#include <string>
#include <utility>

namespace gatewaysim {

struct Fault {
    enum class Kind {
        HttpStatus,      ///< answer `statusCode` with an empty body, or a gateway-like JSON error when `jsonBody`
        Delay,           ///< answer normally, `delaySeconds` later (a client gone by then: closed, call not made)
        NotJson,         ///< status 200 with a body that is not JSON
        NoStatus,        ///< status 200 with the normal answer minus its "status" member
        DropConnection,  ///< close the connection without answering
        Hang,            ///< never answer; the client giving up, stop() or releaseHeldRequests() ends it unanswered
        RawBody,         ///< status 200 with `body` byte for byte (ill-formed UTF-8, raw control characters: a
                         ///< gateway sends what it likes)
    };

    Fault(Kind kind = Kind::HttpStatus, int count = 1, std::string match = {})
        : kind(kind), count(count), match(std::move(match)) {}

    Kind kind = Kind::HttpStatus;
    int count = 1;
    std::string match;
    bool includeLogin = false;
    int statusCode = 500;
    bool jsonBody = false;
    double delaySeconds = 0.0;
    std::string body;

    static Fault httpStatus(int code, int count = 1) {
        Fault f{Kind::HttpStatus, count};
        f.statusCode = code;
        return f;
    }
    static Fault delay(double seconds, int count = 1) {
        Fault f{Kind::Delay, count};
        f.delaySeconds = seconds;
        return f;
    }
    static Fault notJson(int count = 1) { return Fault{Kind::NotJson, count}; }
    static Fault noStatus(int count = 1) { return Fault{Kind::NoStatus, count}; }
    static Fault dropConnection(int count = 1) { return Fault{Kind::DropConnection, count}; }
    static Fault hang(int count = 1) { return Fault{Kind::Hang, count}; }
    static Fault rawBody(std::string body, int count = 1) {
        Fault f{Kind::RawBody, count};
        f.body = std::move(body);
        return f;
    }

    /// Restricts the fault to a path, call name or service (see above).
    Fault& on(std::string what) {
        match = std::move(what);
        return *this;
    }
    /// Lets the fault hit the login too.
    Fault& includingLogin() {
        includeLogin = true;
        return *this;
    }
    /// For HttpStatus: answer a gateway-like JSON error body instead of an empty one.
    Fault& withJsonBody() {
        jsonBody = true;
        return *this;
    }
};

/// The kind's name, for test names and log lines ("HttpStatus", "Delay", ...).
const char* faultKindName(Fault::Kind kind);

}  // namespace gatewaysim
