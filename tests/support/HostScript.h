#pragma once
// Runs the terminal host in script mode inside a test, as `kestrune-host --script -` does: on the mock clock,
// against the simulated gateway it starts, with a fresh client, the simulated phone on the home Wi-Fi and user
// defaults in a temporary file. Answers the transcript, the gateway's port replaced by PORT.
#include <functional>
#include <string>
#include <vector>

namespace gatewaysim {
class GatewaySimulator;
}

namespace kestrune::testing {

std::string runHostScript(const std::vector<std::string>& arguments, const std::string& script);

/// The same against a simulated gateway started on its own port before the host (as `gateway-sim` would be),
/// on `scenario`: the host gets "--gateway 127.0.0.1:<port>" and the scenario's credentials besides
/// `arguments`. `prepare` may change the gateway first (a booster state, a fault).
std::string runHostScriptAgainstOwnGateway(const std::string& scenario, std::vector<std::string> arguments,
                                           const std::string& script,
                                           const std::function<void(gatewaysim::GatewaySimulator&)>& prepare = nullptr);

}  // namespace kestrune::testing
