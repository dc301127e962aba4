#include "HostApp.h"

#include "HostConsole.h"
#include "HostHomeScreen.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "client/KSClient.h"
#include "gateway/KSGatewaySettings.h"
#include "gatewaysim/GatewaySimulator.h"
#include "support/KSHostProtocols.h"

#include "HostOutput.h"

namespace kestrune::host {
namespace {

class ScreenListener : public KSClientListener {
public:
    explicit ScreenListener(std::ostream& out) : out_(out) {}
    void reportAnalyticsState(const std::string& path) override {
        out_ << "[analytics] state " + escapeWithinLine(path) + '\n';
    }
    void reportAnalyticsAction(const std::string& path) override {
        out_ << "[analytics] action " + escapeWithinLine(path) + '\n';
    }

private:
    std::ostream& out_;
};

class HostDelegate : public KSClientDelegate {
public:
    explicit HostDelegate(std::int64_t tunnelPort) : tunnelPort_(tunnelPort) {}
    bool respondsToIconForDeviceType() const override { return true; }
    std::shared_ptr<platform::Image> iconForDeviceType(const std::string& deviceType) override {
        return platform::Image::hostImage("host-icon-" + deviceType);
    }
    bool respondsToCheckConnectivityWithCompletion() const override { return true; }
    void checkConnectivityWithCompletion(std::function<void(std::uint64_t)> completion) override {
        completion(tunnelPort_ >= 1 ? KSRemoteConnectivityStateRemote : KSRemoteConnectivityStateLocal);
    }

private:
    std::int64_t tunnelPort_;
};

// Where the simulated phone is: on the home Wi-Fi at an address, or on the cellular network only.
struct PhoneNetwork {
    bool onWiFi = true;
    std::string wifiAddress;
};

// The phone's Wi-Fi address when neither the scenario nor the user gives one.
constexpr const char* kDefaultPhoneWifiAddress = "192.168.1.34";

// Where the simulated phone is: where the user asked (--phone-network), else where the scenario's phone is (on the
// home Wi-Fi when it has an address there, else not). On the Wi-Fi it takes the scenario's address when there is
// one. None without either: the phone is the machine, on its own network.
std::optional<PhoneNetwork> phoneNetworkFor(const std::optional<std::string>& asked,
                                            const gatewaysim::Scenario* scenario) {
    std::string network = asked.value_or(scenario ? scenario->phoneNetwork : std::string());
    const std::string address = scenario ? scenario->phoneWifiAddress : std::string();
    if (network.empty() && scenario) network = address.empty() ? "cellular" : "wifi";
    if (network.empty()) return std::nullopt;
    if (network == "cellular") return PhoneNetwork{false, {}};
    return PhoneNetwork{true, address.empty() ? std::string(kDefaultPhoneWifiAddress) : address};
}

// The booster status as the host shows it: the number the library answers and what it means.
std::string boosterStatusLine(std::int64_t status) {
    static const char* const kMeanings[] = {"unknown, the check failed", "not installed", "not supported",
                                            "absent in MPTCP mode",      "offline",       "service unavailable",
                                            "mobile link down",          "weak signal",   "good signal"};
    const std::string meaning = status >= 0 && status <= 8 ? kMeanings[status] : "unexpected value";
    return "Booster status: " + std::to_string(status) + " (" + meaning + ")";
}

}  // namespace

// One flow as the host offers it: the home screen's button, the console's name for it, the name in its
// "[host] ... ended" line, the library's launch and cancel calls, and its support answer with what that answer
// is about ("the gateway does not support the booster setup").
struct HostApp::Flow {
    const char* title;
    const char* key;
    const char* name;
    void (KSClient::*launch)(const std::shared_ptr<platform::NavigationController>&, std::function<void()>);
    void (KSClient::*cancel)();
    bool (KSClient::*supported)() const;
    const char* supportedWhat;
};

// The launches whose completion has not come yet, numbered from 1 in the order made. Each launch hands the
// library a completion of its own, and a launch over a running flow takes the one teardown slot until it has
// ended (the older flow's completion comes once that one ends too): once launches overlap, the host says which
// have not ended yet and names each of them by number in its "ended" line, so the line tells which launch ended.
struct HostApp::Launches {
    struct Launch {
        int number = 0;
        std::string name;
        void (KSClient::*cancel)() = nullptr;  // its flow's cancel call
        bool numbered = false;  // it overlapped another launch
        std::string label() const { return numbered ? name + " (launch " + std::to_string(number) + ")" : name; }
    };
    std::vector<std::shared_ptr<Launch>> running;
    int made = 0;
};

const std::vector<HostApp::Flow>& HostApp::flows() {
    static const std::vector<Flow> kFlows{
        {"Device list", "device-list", "device list", &KSClient::launchDeviceListFlowWithNavigationController,
         &KSClient::cancelDeviceListFlow, &KSClient::deviceListFlowSupported, "device list"},
        {"Extender setup", "extender-setup", "extender setup", &KSClient::launchWLANSetupWithNavigationController,
         &KSClient::cancelWLANSetup, &KSClient::wlanSetupSupported, "extender setup"},
        {"Booster", "booster", "booster flow", &KSClient::launchBoosterSetupWithNavigationController,
         &KSClient::cancelBoosterSetup, &KSClient::boosterSetupSupported, "booster setup"},
        {"Wi-Fi test", "wifi-test", "Wi-Fi test", &KSClient::launchWLANTestFlowWithNavigationController,
         &KSClient::cancelWLANTestFlow, &KSClient::wlanTestFlowSupported, "Wi-Fi test"},
    };
    return kFlows;
}

const HostApp::Flow* HostApp::flowNamed(const std::string& key) {
    for (const auto& flow : flows())
        if (key == flow.key) return &flow;
    return nullptr;
}

HostApp::HostApp(HostOptions options, std::ostream& out, std::shared_ptr<KSClient> client)
    : options_(std::move(options)),
      client_(client ? std::move(client) : KSClient::sharedInstance()),
      out_(out),
      launches_(std::make_shared<Launches>()) {}

HostApp::~HostApp() {
    auto client = this->client();
    client->setClientLogger(nullptr);
    client->setClientListener(nullptr);
    client->setClientDelegate(nullptr);
    platform::Window::key().setRootViewController(nullptr);
    if (simulator_) simulator_->stop();
    if (simulatesPhoneNetwork_ || simulatedPhone_) platform::SimulatedNetwork::reset();
    if (simulatedPhone_) platform::Device::current().resetForTesting();
}

void HostApp::simulatePhone(const gatewaysim::Scenario& scenario) {
    auto& device = platform::Device::current();
    const auto name = options_.phoneName ? *options_.phoneName : scenario.phoneName;
    if (!name.empty()) device.setName(name);
    const auto idiom = options_.phoneIdiom ? *options_.phoneIdiom : scenario.phoneIdiom;
    if (!idiom.empty())
        device.setUserInterfaceIdiom(idiom == "tablet" ? platform::UserInterfaceIdiom::Pad
                                                       : platform::UserInterfaceIdiom::Phone);
    simulatedPhone_ = true;
}

bool HostApp::start(std::string* error) {
    // The log first: a log that cannot be written stops the host before any gateway starts.
    TextWriter logWriter = writerToFileDescriptor(STDERR_FILENO);
    if (options_.logFile) {
        auto file = writerToFile(*options_.logFile, error);
        if (!file) return false;
        logWriter = std::move(*file);
    }
    std::string user = options_.user.value_or("admin");
    std::string password = options_.password.value_or("");
    // The scenario whose phone the host plays: the simulated gateway's, or with --gateway the one --scenario names.
    std::optional<gatewaysim::Scenario> phoneScenario;
    if (options_.gateway) {
        KSGatewaySettings::setGatewayHost(*options_.gateway);
        // A gateway-sim started by hand on the same scenario takes the same login.
        if (!options_.user || !options_.password) {
            try {
                const auto scenario = gatewaysim::loadScenario(options_.scenario);
                if (!options_.user) user = scenario.credentials.username;
                if (!options_.password) password = scenario.credentials.password;
            } catch (const std::exception&) {
                // Not a scenario we can read: keep "admin" and the empty password.
            }
        }
        if (options_.scenarioGiven) {
            try {
                phoneScenario = gatewaysim::loadScenario(options_.scenario);
            } catch (const std::exception& e) {
                *error = std::string("cannot read the scenario: ") + e.what();
                return false;
            }
        }
    } else {
        simulator_ = std::make_unique<gatewaysim::GatewaySimulator>();
        try {
            simulator_->start(options_.scenario);
        } catch (const std::exception& e) {
            *error = std::string("cannot start the simulated gateway: ") + e.what();
            return false;
        }
        KSGatewaySettings::setGatewayHost(simulator_->host() + ":" + std::to_string(simulator_->port()));
        if (!options_.user) user = simulator_->credentials().username;
        if (!options_.password) password = simulator_->credentials().password;
        out_ << "Simulated gateway (scenario " + escapeWithinLine(simulator_->scenario().name) + ") at " +
                    simulator_->baseUrl() + '\n';
        phoneScenario = simulator_->scenario();
    }
    if (phoneScenario) simulatePhone(*phoneScenario);
    // Where the simulated phone is: where --phone-network says, else where the scenario's phone is (on the home
    // Wi-Fi at its address; not on it without one). With no scenario phone and no --phone-network, the phone is
    // the machine itself, on its own network.
    if (const auto network = phoneNetworkFor(options_.phoneNetwork, phoneScenario ? &*phoneScenario : nullptr)) {
        const std::string gatewayHost = KSGatewaySettings::hostNameWithoutPort(KSGatewaySettings::gatewayHost());
        if (network->onWiFi) {
            platform::SimulatedNetwork::onWiFi(network->wifiAddress, {gatewayHost});
            out_ << "Simulated phone on the home Wi-Fi at " + escapeWithinLine(network->wifiAddress) + '\n';
        } else {
            platform::SimulatedNetwork::cellularOnly({gatewayHost});
            out_ << "Simulated phone on the cellular network\n";
        }
        simulatesPhoneNetwork_ = true;
    } else {
        out_ << "The phone is this machine, on its own network\n";
    }
    auto client = this->client();
    auto logger = std::make_shared<HostLogger>(std::move(logWriter));
    auto listener = std::make_shared<ScreenListener>(out_);
    auto delegate = std::make_shared<HostDelegate>(options_.tunnelPort);
    logger_ = logger;
    listener_ = listener;
    delegate_ = delegate;
    if (options_.verbose || options_.logFile) client->setClientLogger(logger);
    client->setClientListener(listener);
    client->setClientDelegate(delegate);
    client->updateGatewayCredentialsWithUserName(user, password, options_.model, options_.firmware);
    if (options_.tunnelPort >= 1) client->remoteAccessStateChanged(options_.tunnelPort);
    return true;
}

std::optional<std::string> HostApp::missingResources() {
    // A text every launch of the library shows: the key answers itself when the table is not there.
    static const std::string kKnownKey = "deviceListVCTitle";
    auto& bundle = platform::Bundle::framework();
    std::vector<std::string> missing;
    if (bundle.localizedString(kKnownKey, "", "KSLocalizable") == kKnownKey)
        missing.push_back("its strings table (KSLocalizable.strings)");
    if (!KSClient::frameworkVersion()) missing.push_back("its version (KSFrameworkVersion in Info.json)");
    if (missing.empty()) return std::nullopt;
    // Plainly what is wrong with the folder: not there at all, or there without what the library reads.
    const std::string directory = bundle.resourcesDirectory();
    const std::string shown = "\"" + escapeWithinLine(directory) + "\"";
    std::error_code ec;
    std::string what;
    if (!std::filesystem::exists(directory, ec)) {
        what = "the folder " + shown + " does not exist";
    } else if (!std::filesystem::is_directory(directory, ec)) {
        what = shown + " is not a folder";
    } else {
        what = "the folder " + shown + " is there but " + missing[0] +
               (missing.size() > 1 ? " and " + missing[1] + " cannot" : " cannot") + " be read in it";
    }
    return "the library's resources are not found: " + what +
           "; set KESTRUNE_RESOURCES to the folder that holds them (resources/ in the source tree)";
}

std::vector<std::string> HostApp::supportLines() const {
    auto client = this->client();
    auto yesNo = [](bool b) { return std::string(b ? "yes" : "no"); };
    return {
        "Kestrune " + escapeWithinLine(KSClient::frameworkVersion().value_or("(unknown version)")),
        "Gateway " + escapeWithinLine(KSGatewaySettings::gatewayHost()) + ", model " + std::to_string(options_.model) +
            ", firmware " + escapeWithinLine(options_.firmware),
        "Wi-Fi extender setup supported: " + yesNo(client->wlanSetupSupported()),
        "Booster setup supported: " + yesNo(client->boosterSetupSupported()),
        "Device list supported: " + yesNo(client->deviceListFlowSupported()),
        "Wi-Fi test supported: " + yesNo(client->wlanTestFlowSupported()),
    };
}

void HostApp::printSupport() {
    for (const auto& line : supportLines()) out_ << line << '\n';
}

void HostApp::showHomeScreen() {
    home_ = std::make_shared<HostHomeScreen>();
    home_->setInfoLines(supportLines());
    std::weak_ptr<HostHomeScreen> weakHome = home_;
    std::vector<HostHomeScreen::Action> actions;
    std::weak_ptr<KSClient> weakClient = client_;
    actions.push_back({"Extender information", [weakHome, weakClient] {
                           auto client = weakClient.lock();
                           if (!client) return;
                           client->checkMeshelInfoWithCompletionHandler(
                               [weakHome](const std::vector<KSMeshelInfo>& extenders) {
                                   auto home = weakHome.lock();
                                   if (!home) return;
                                   std::vector<std::string> lines{"Extenders: " + std::to_string(extenders.size())};
                                   // A line of a label: the screen's drawing shows the name as any label's
                                   // text, each of its lines after "| ".
                                   for (const auto& e : extenders)
                                       lines.push_back("  " + e.name() + ": link " +
                                                       KSMeshelInfo::linkQualityToString(e.linkQuality()));
                                   home->setResultLines(lines);
                               });
                       }});
    actions.push_back({"Booster status", [weakHome, weakClient] {
                           auto client = weakClient.lock();
                           if (!client) return;
                           client->checkBoosterStatusWithCompletion([weakHome](std::int64_t status) {
                               if (auto home = weakHome.lock()) home->setResultLines({boosterStatusLine(status)});
                           });
                       }});
    for (const auto& flow : flows()) {
        actions.push_back({flow.title, [this, &flow] { launchFromHome(flow); },
                           [weakClient, &flow] {
                               auto client = weakClient.lock();
                               return client && (client.get()->*flow.supported)();
                           }});
    }
    home_->setActions(std::move(actions));
    navigation_ = platform::NavigationController::make(home_);
    platform::Window::key().setRootViewController(navigation_);
}

void HostApp::launchFromHome(const Flow& flow) {
    // The answer of now: credentials given since the screen was drawn may have changed it. The screen is drawn
    // again with it, so that what it says agrees with what the tap did.
    const bool supported = (client_.get()->*flow.supported)();
    home_->setInfoLines(supportLines());
    if (!supported) {
        out_ << "refused: the gateway does not support the " + std::string(flow.supportedWhat) + '\n';
        return;
    }
    launch(flow);
}

void HostApp::launch(const Flow& flow) {
    auto launch = std::make_shared<Launches::Launch>();
    launch->number = ++launches_->made;
    launch->name = flow.name;
    launch->cancel = flow.cancel;
    if (!launches_->running.empty()) {
        std::string notEnded;
        for (const auto& running : launches_->running) {
            running->numbered = true;
            notEnded += (notEnded.empty() ? "" : ", ") + running->label();
        }
        launch->numbered = true;
        out_ << "[host] launch " + std::to_string(launch->number) + ": " + flow.name + "; not ended yet: " + notEnded +
                    '\n';
    }
    launches_->running.push_back(launch);
    std::weak_ptr<Launches> weakLaunches = launches_;
    std::ostream& out = out_;
    (client_.get()->*flow.launch)(navigation_, [weakLaunches, launch, &out] {
        auto launches = weakLaunches.lock();
        if (!launches) return;  // the host has gone
        auto& running = launches->running;
        running.erase(std::remove(running.begin(), running.end(), launch), running.end());
        out << "[host] " + launch->label() + " ended\n";  // in one piece, as whoever reads the output may look for it
    });
}

void HostApp::addCommands(HostConsole& console) {
    static const std::string kFlowKeys = "extender-setup|booster|device-list|wifi-test";
    console.addCommand(
        "launch", "launch " + kFlowKeys + "   the host launches that flow, whatever runs or is supported",
        [this](const std::string& key) -> std::optional<std::string> {
            const Flow* flow = flowNamed(key);
            if (!flow) return "launch takes extender-setup, booster, device-list or wifi-test, not \"" + key + "\"";
            launch(*flow);
            return std::nullopt;
        },
        "launch " + kFlowKeys);
    console.addCommand(
        "cancel",
        "cancel                  the host's cancel call of its newest launch that has not ended\n"
        "  cancel " + kFlowKeys + "   the host's cancel call of that flow (both refused with no launch running)",
        [this](const std::string& key) -> std::optional<std::string> {
            const Flow* flow = key.empty() ? nullptr : flowNamed(key);
            if (!key.empty() && !flow)
                return "cancel takes extender-setup, booster, device-list or wifi-test (or nothing: the newest "
                       "launch not ended), not \"" + key + "\"";
            // Whichever cancel call is made ends the library's newest running launch; with none, there is nothing
            // a cancel could end.
            if (launches_->running.empty()) return "nothing to cancel";
            auto cancel = flow ? flow->cancel : launches_->running.back()->cancel;
            (client_.get()->*cancel)();
            return std::nullopt;
        });
    // The host ends its running flows as its cancel does, so that a change the user confirmed just before is sent
    // and answered: the plain cancel once for each launch that has not ended, newest first (each call ends the
    // library's newest running launch), then it waits for each launch's completion.
    std::weak_ptr<Launches> weakLaunches = launches_;
    console.setEnding(
        [this] {
            const auto running = launches_->running;  // a copy: a completion may come at once
            for (auto it = running.rbegin(); it != running.rend(); ++it) (client_.get()->*(*it)->cancel)();
        },
        [weakLaunches] {
            auto launches = weakLaunches.lock();
            return !launches || launches->running.empty();
        });
}

}  // namespace kestrune::host
