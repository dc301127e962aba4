#include "HostApp.h"

#include "HostConsole.h"
#include "HostHomeScreen.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include <fstream>
#include <iostream>
#include <mutex>
#include <ostream>

#include "client/KSClient.h"
#include "gateway/KSGatewaySettings.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "support/KSHostProtocols.h"

namespace kestrune::host {
namespace {

class FileLogger : public KSClientLogger {
public:
    explicit FileLogger(const std::optional<std::string>& path) {
        if (path) file_.open(*path, std::ios::app);
    }
    void ks_logDebug(const std::string& line) override { write(line); }
    void ks_logInfo(const std::string& line) override { write(line); }
    void ks_logError(const std::string& line) override { write(line); }

private:
    void write(const std::string& line) {
        std::lock_guard lock(mutex_);
        (file_.is_open() ? static_cast<std::ostream&>(file_) : std::cerr) << line << '\n';
    }
    std::mutex mutex_;
    std::ofstream file_;
};

class ScreenListener : public KSClientListener {
public:
    explicit ScreenListener(std::ostream& out) : out_(out) {}
    void reportAnalyticsState(const std::string& path) override { out_ << "[analytics] state " << path << '\n'; }
    void reportAnalyticsAction(const std::string& path) override { out_ << "[analytics] action " << path << '\n'; }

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

bool parseInteger(const std::string& text, std::int64_t* value) {
    try {
        size_t used = 0;
        *value = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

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

std::string usage() {
    return "usage: kestrune-host [--gateway HOST[:PORT]] [--scenario NAME|PATH] [--user NAME] [--password TEXT]\n"
           "                     [--model 0-3] [--firmware VERSION] [--tunnel-port N] [--log FILE] [--verbose]\n"
           "                     [--phone-network wifi|cellular] [--phone-name NAME] [--phone-idiom phone|tablet]\n"
           "                     [--script FILE|-]\n"
           "Without --gateway the simulated gateway runs inside the program on the given scenario.\n"
           "--user and --password default to the scenario's login, also with --gateway (a gateway-sim\n"
           "started by hand on that scenario).\n"
           "The host plays the scenario's phone (its Wi-Fi address, name and idiom) with the simulated gateway, or\n"
           "with --gateway when --scenario names the scenario that gateway runs.\n"
           "With --script the commands come from FILE (- for standard input) and time is simulated; while an\n"
           "exchange with a gateway given by --gateway is in flight, it goes no faster than real time.\n";
}

std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string* error) {
    HostOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *error = "missing value for " + arg;
                return false;
            }
            *out = args[++i];
            return true;
        };
        std::string text;
        std::int64_t number = 0;
        if (arg == "--gateway") {
            if (!value(&text)) return std::nullopt;
            options.gateway = text;
        } else if (arg == "--scenario") {
            if (!value(&options.scenario)) return std::nullopt;
            options.scenarioGiven = true;
        } else if (arg == "--phone-name") {
            if (!value(&text)) return std::nullopt;
            options.phoneName = text;
        } else if (arg == "--phone-idiom") {
            if (!value(&text)) return std::nullopt;
            if (text != "phone" && text != "tablet") {
                *error = "--phone-idiom takes phone or tablet";
                return std::nullopt;
            }
            options.phoneIdiom = text;
        } else if (arg == "--user") {
            if (!value(&text)) return std::nullopt;
            options.user = text;
        } else if (arg == "--password") {
            if (!value(&text)) return std::nullopt;
            options.password = text;
        } else if (arg == "--model") {
            if (!value(&text)) return std::nullopt;
            if (!parseInteger(text, &number) || number < 0) {
                *error = "--model takes 0 to 3";
                return std::nullopt;
            }
            options.model = static_cast<std::uint64_t>(number);
        } else if (arg == "--firmware") {
            if (!value(&options.firmware)) return std::nullopt;
        } else if (arg == "--tunnel-port") {
            if (!value(&text)) return std::nullopt;
            if (!parseInteger(text, &options.tunnelPort)) {
                *error = "--tunnel-port takes a number";
                return std::nullopt;
            }
        } else if (arg == "--phone-network") {
            if (!value(&text)) return std::nullopt;
            if (text != "wifi" && text != "cellular") {
                *error = "--phone-network takes wifi or cellular";
                return std::nullopt;
            }
            options.phoneNetwork = text;
        } else if (arg == "--log") {
            if (!value(&text)) return std::nullopt;
            options.logFile = text;
        } else if (arg == "--script") {
            if (!value(&text)) return std::nullopt;
            options.script = text;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            *error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

HostApp::HostApp(HostOptions options, std::ostream& out, std::shared_ptr<KSClient> client)
    : options_(std::move(options)), client_(client ? std::move(client) : KSClient::sharedInstance()), out_(out) {}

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
        out_ << "Simulated gateway (scenario " << simulator_->scenario().name << ") at " << simulator_->baseUrl()
             << '\n';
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
            out_ << "Simulated phone on the home Wi-Fi at " << network->wifiAddress << '\n';
        } else {
            platform::SimulatedNetwork::cellularOnly({gatewayHost});
            out_ << "Simulated phone on the cellular network\n";
        }
        simulatesPhoneNetwork_ = true;
    }
    auto client = this->client();
    auto logger = std::make_shared<FileLogger>(options_.logFile);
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

std::vector<std::string> HostApp::supportLines() const {
    auto client = this->client();
    auto yesNo = [](bool b) { return std::string(b ? "yes" : "no"); };
    return {
        "Kestrune " + KSClient::frameworkVersion().value_or("(unknown version)"),
        "Gateway " + KSGatewaySettings::gatewayHost() + ", model " + std::to_string(options_.model) + ", firmware " +
            options_.firmware,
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
    actions.push_back({"Device list", [this] {
                           cancelRunningFlow_ = [this] { client_->cancelDeviceListFlow(); };
                           client_->launchDeviceListFlowWithNavigationController(
                               navigation_, [this] { out_ << "[host] device list ended\n"; });
                       }});
    actions.push_back({"Extender setup", [this] {
                           cancelRunningFlow_ = [this] { client_->cancelWLANSetup(); };
                           client_->launchWLANSetupWithNavigationController(
                               navigation_, [this] { out_ << "[host] extender setup ended\n"; });
                       }});
    actions.push_back({"Booster", [this] {
                           cancelRunningFlow_ = [this] { client_->cancelBoosterSetup(); };
                           client_->launchBoosterSetupWithNavigationController(
                               navigation_, [this] { out_ << "[host] booster flow ended\n"; });
                       }});
    actions.push_back({"Wi-Fi test", [this] {
                           cancelRunningFlow_ = [this] { client_->cancelWLANTestFlow(); };
                           client_->launchWLANTestFlowWithNavigationController(
                               navigation_, [this] { out_ << "[host] Wi-Fi test ended\n"; });
                       }});
    home_->setActions(std::move(actions));
    navigation_ = platform::NavigationController::make(home_);
    platform::Window::key().setRootViewController(navigation_);
}

}  // namespace kestrune::host

namespace kestrune::host {

void HostApp::addCommands(HostConsole& console) {
    console.addCommand("cancel", "cancel                  the host cancels the flow it launched last", [this](const std::string&) {
        if (!cancelRunningFlow_) return false;
        auto cancel = std::move(cancelRunningFlow_);
        cancelRunningFlow_ = nullptr;
        cancel();
        return true;
    });
}

}  // namespace kestrune::host
