#pragma once
// The terminal host: the stand-in for the phone app that embeds the library. It implements the host protocols
// (logger to a file or standard error, analytics to the screen, icons by device type, remote connectivity from an
// option), hands over the credentials, gateway model and firmware, and answers what the library offers.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gatewaysim {
class GatewaySimulator;
struct Scenario;
}
namespace platform {
class NavigationController;
}

namespace kestrune {
class KSClient;
}

namespace kestrune::host {

class HostConsole;
class HostHomeScreen;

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
};

/// Parses the command line; on error answers nullopt and writes the reason to `error`.
std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string usage();

class HostApp {
public:
    /// The host of the program uses the client singleton; tests hand in a fresh client per run, since a client
    /// keeps its gateway for life.
    HostApp(HostOptions options, std::ostream& out, std::shared_ptr<KSClient> client = nullptr);
    ~HostApp();

    /// Starts the simulated gateway if needed and hands everything over to the library.
    bool start(std::string* error);
    /// Prints the framework version and the four support answers.
    void printSupport();
    /// Puts the host's navigation controller with its home screen into the key window.
    void showHomeScreen();
    std::shared_ptr<platform::NavigationController> navigationController() const { return navigation_; }
    /// The host's own console commands: "cancel" makes the host's cancel call of the flow it launched last.
    void addCommands(HostConsole& console);

private:
    HostOptions options_;
    std::shared_ptr<KSClient> client_;
    std::ostream& out_;
    std::vector<std::string> supportLines() const;
    const std::shared_ptr<KSClient>& client() const { return client_; }

    /// Plays the phone of `scenario`: its name and idiom (unless given on the command line).
    void simulatePhone(const gatewaysim::Scenario& scenario);

    std::unique_ptr<gatewaysim::GatewaySimulator> simulator_;
    bool simulatedPhone_ = false;
    std::shared_ptr<platform::NavigationController> navigation_;
    std::shared_ptr<class HostHomeScreen> home_;
    std::function<void()> cancelRunningFlow_;  // the cancel call of the flow launched last
    std::shared_ptr<void> logger_;
    std::shared_ptr<void> listener_;
    std::shared_ptr<void> delegate_;
    bool simulatesPhoneNetwork_ = false;
};

}  // namespace kestrune::host
