#pragma once
// Runs the terminal host in script mode inside a test, as `kestrune-host --script -` does: on the mock clock,
// against the simulated gateway it starts, with a fresh client, the simulated phone on the home Wi-Fi and user
// defaults in a temporary file. Answers the transcript, the gateway's port replaced by PORT.
#include <string>
#include <vector>

namespace kestrune::testing {

std::string runHostScript(const std::vector<std::string>& arguments, const std::string& script);

}  // namespace kestrune::testing
