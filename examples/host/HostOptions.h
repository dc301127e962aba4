#pragma once
// The terminal host's command line: what it says, checked before anything starts. A value is never taken from
// the next option ("--firmware --verbose" is refused), numbers are whole and in range ("--model" 0 to 3, a port
// 1 to 65535), "--gateway" is a host with an optional port in range, "--scenario" a built-in scenario or a file
// that reads as one (its text JSON, of a scenario's shape: the reason says where the text stops being JSON, or what
// is wrong), "--script" names a file that can be read (or "-", standard input) and "--log" one that can be opened
// for writing. Anything else is refused with a reason that names the option.
//
//   std::string error;
//   auto options = kestrune::host::parseOptions({"--model", "1", "--script", "walk.txt"}, &error);
//   if (!options) { std::cerr << "kestrune-host: " << error << "\nTry 'kestrune-host --help' for more.\n"; return 2; }
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrune::host {

struct HostOptions {
    std::optional<std::string> gateway;  // host[:port]; none: start the simulated gateway in the process
    std::string scenario = "typical-home";
    bool scenarioGiven = false;           // --scenario was on the command line
    std::optional<std::string> phoneName;   // the simulated phone's device name (default: the scenario's)
    std::optional<std::string> phoneIdiom;  // "phone" or "tablet" (default: the scenario's)
    std::optional<std::string> user;      // default: the scenario's user when simulated, else "admin"
    std::optional<std::string> password;  // default: the scenario's password when simulated
    std::uint64_t model = 0;
    std::string firmware = "10.01.14";
    std::int64_t tunnelPort = -1;
    /// Where the simulated phone is: "wifi" (on the home Wi-Fi, at the scenario's address when it has one) or
    /// "cellular"; none: where the played scenario's phone is ("phone"."network", else on the Wi-Fi when it has a
    /// "wifiAddress"), and with no scenario phone, the machine's own network.
    std::optional<std::string> phoneNetwork;
    std::optional<std::string> logFile;  // default: standard error
    bool verbose = false;                // copy the library's log lines to the log
    std::optional<std::string> script;   // script mode: commands from this file ("-": standard input)
    bool help = false;                   // --help or -h: print the usage and nothing else
};

/// Parses and checks the command line; on error answers nullopt and writes the reason to `error`.
std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string* error);
/// What --help prints: the options, the built-in scenarios, and the settings file and resources folder with where
/// they are for this run.
std::string usage();

/// Why `address` is no gateway address ("HOST", "HOST:PORT", "[IPv6]" or "[IPv6]:PORT", the port 1 to 65535),
/// or nothing when it is one.
std::optional<std::string> gatewayAddressProblem(const std::string& address);

}  // namespace kestrune::host
