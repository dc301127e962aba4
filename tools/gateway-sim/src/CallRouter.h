#pragma once
// Routes one gateway call to its handler. The simulator keeps two routers: service calls ("/ws", named
// "<service>:<method>") and object calls ("/sysbus/<object path>:<method>", named "<object path>:<method>").
// A route is added once per call, as a name or as a pattern with one "{key}" placeholder standing for a device
// key ("Devices.Device.{key}:set", "Devices/Device/{key}/SSW/LED/Status:set"). Exact names win over patterns;
// patterns are tried in the order they were added.
//
//   router.add("Devices.Device.HGW:topology", [&](const GatewayCall& call) { return GatewayAnswer::ok(tree); });
//   if (auto* route = router.find(call.name, call.key)) answer = (*route)(call);
//
// Trap: handlers run on the server's threads, several at once; shared state needs its own lock, and a handler
// must not keep that lock while it holds the request (GatewayCall::hold).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace gatewaysim {

/// How a hold ended. ClientGone: the client closed its connection (it gave up); nothing can reach it, and the
/// handler should take nothing that a later request would find (answer GatewayAnswer::dropped()).
enum class HoldEnd { Deadline, Released, Stopped, ClientGone };

struct GatewayCall {
    /// "Devices.Device.HGW:topology" or "NMC/Wifi:get".
    std::string name;
    /// Service (or object path) and method.
    std::string target;
    std::string method;
    /// What "{key}" matched in a pattern route; empty for exact routes.
    std::string key;
    /// "parameters" of the body; an empty object when absent or not an object.
    nlohmann::json parameters = nlohmann::json::object();
    /// The whole parsed body.
    nlohmann::json body;
    /// Holds the request on platform::Clock for `seconds` (std::nullopt: until released or stopped), and no
    /// longer than the client waits.
    std::function<HoldEnd(std::optional<double> seconds)> hold;
    /// The same, handing `onHeld` a function that ends this hold early (a long poll that an event wakes up).
    /// `onHeld` runs once the hold is in place, before the request waits.
    std::function<HoldEnd(std::optional<double> seconds, std::function<void(std::function<void()> release)> onHeld)>
        holdReleasable;
};

struct GatewayAnswer {
    int httpStatus = 200;
    nlohmann::json body;
    /// Extra header fields (the login's "Set-Cookie").
    std::vector<std::pair<std::string, std::string>> headers;
    /// Close the connection without answering.
    bool drop = false;

    /// 200 {"status": status}
    static GatewayAnswer ok(nlohmann::json status);
    /// The gateway's error shape: {"status":null,"errors":[{"error":code,"description":..,"info":..}]}.
    static GatewayAnswer error(int httpStatus, int code, const std::string& description, const std::string& info = {});
    static GatewayAnswer dropped();
};

/// Error codes of the simulated gateway's error answers.
namespace errorcode {
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNotFound = 2;
inline constexpr int kInvalidParameter = 3;
inline constexpr int kPermissionDenied = 13;
}  // namespace errorcode

class CallRouter {
public:
    using Handler = std::function<GatewayAnswer(const GatewayCall&)>;

    /// Adds a route for a call name or a pattern with one "{key}".
    void add(const std::string& nameOrPattern, Handler handler);
    /// The handler for `name`, or nullptr; `key` receives what "{key}" matched.
    const Handler* find(const std::string& name, std::string& key) const;

private:
    struct Pattern {
        std::string prefix;
        std::string suffix;
        Handler handler;
    };
    std::map<std::string, Handler> exact_;
    std::vector<Pattern> patterns_;
};

}  // namespace gatewaysim
