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

#include "HostOptions.h"

namespace gatewaysim {
class GatewaySimulator;
struct Scenario;
}
namespace platform {
class NavigationController;
}

namespace kestrune {
class KSClient;
class KSClientLogger;
}

namespace kestrune::host {

class HostConsole;
class HostHomeScreen;

class HostApp {
public:
    /// The host of the program uses the client singleton; tests hand in a fresh client per run, since a client
    /// keeps its gateway for life.
    HostApp(HostOptions options, std::ostream& out, std::shared_ptr<KSClient> client = nullptr);
    ~HostApp();

    /// Why the library's resources are not where the library looks for them (its strings table or its version
    /// cannot be read there), naming that folder and KESTRUNE_RESOURCES; nothing when they are there. Without
    /// them every screen would show string keys instead of texts.
    static std::optional<std::string> missingResources();
    /// Starts the simulated gateway if needed and hands everything over to the library.
    bool start(std::string* error);
    /// Prints the framework version and the four support answers.
    void printSupport();
    /// Puts the host's navigation controller with its home screen into the key window.
    void showHomeScreen();
    std::shared_ptr<platform::NavigationController> navigationController() const { return navigation_; }
    /// The host's own console commands, as a host app calls the library: "launch FLOW" makes that flow's launch
    /// call on the host's navigation controller, whatever runs and whatever the gateway's support answer (the home
    /// screen's button refuses a flow the gateway does not support); "cancel FLOW" makes that flow's cancel call;
    /// plain "cancel" the cancel call of the flow launched last. FLOW: extender-setup, booster, device-list or
    /// wifi-test. The console's end ("quit", "exit", the end of the input) ends the launches that have not ended as
    /// plain "cancel" does, once for each, newest first, and waits for their completions.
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
    struct Flow;
    struct Launches;
    static const std::vector<Flow>& flows();
    /// The flow the console calls `key` ("device-list"), or null.
    static const Flow* flowNamed(const std::string& key);
    /// Makes `flow`'s launch call, as the "launch" command does.
    void launch(const Flow& flow);
    /// The home screen's button: refused ("refused: the gateway does not support the device list") when the
    /// gateway does not support the flow now, else the launch call.
    void launchFromHome(const Flow& flow);
    std::shared_ptr<Launches> launches_;       // the launches whose completion has not come yet
    std::shared_ptr<KSClientLogger> logger_;
    std::shared_ptr<void> listener_;
    std::shared_ptr<void> delegate_;
    bool simulatesPhoneNetwork_ = false;
};

}  // namespace kestrune::host
