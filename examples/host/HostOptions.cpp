/*
 * Checks the host's command line before anything starts. parseOptions walks the arguments in
 * order: the `value` lambda takes the argument after an option, unless there is none or it looks
 * like an option. Each value is then checked by its own rule: whole numbers in range through
 * parseWholeNumber, the gateway through gatewayAddressProblem, and fixed words compared directly.
 * Files are checked only after the loop (scenario, then script, then log), so a bad option never
 * leaves a log file created. The first problem found ends parsing, with its reason in `*error`.
 */
#include "HostOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

#include "HostNumbers.h"
#include "HostOutput.h"
#include "gatewaysim/Scenario.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

namespace kestrune::host {
namespace {

namespace fs = std::filesystem;

// The usage text and the --model refusal write out 0 to 3 and 1 to 65535 themselves, so changing
// these constants alone leaves them behind.
constexpr std::int64_t kHighestPort = 65535;
constexpr std::int64_t kHighestModel = 3;

// Letters, digits, '.', '-' and '_'; the cast to unsigned char keeps a negative char out of
// std::isalnum.
bool isHostNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

bool isIPv6Character(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

// Whether an argument is an option, so that it is never taken as the previous option's value. "-" (standard
// input) and negative numbers are values.
bool looksLikeAnOption(const std::string& argument) { return argument.rfind("--", 0) == 0 || argument == "-h"; }

// Why the script at `path` cannot be run, or nothing.
std::optional<std::string> scriptProblem(const std::string& path) {
    // "-" is standard input, so there is no file to look at.
    if (path == "-") return std::nullopt;
    std::error_code error;
    // The error_code overload does not throw; a failing path gives a status that does not exist.
    const auto status = fs::status(path, error);
    if (!fs::exists(status)) return "--script " + path + ": no such file";
    if (fs::is_directory(status)) return "--script " + path + " is a folder, not a file of commands";
    // The reason comes from errno as the failed open left it.
    if (!std::ifstream(path)) return "--script " + path + " cannot be read: " + std::strerror(errno);
    return std::nullopt;
}

// Why the log cannot be written to `path`, or nothing. Opening it for appending creates it, as the host would.
std::optional<std::string> logProblem(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return "--log " + path + " is a folder, not a file";
    // O_APPEND keeps an existing log's contents and 0644 is the mode of a new one. The descriptor
    // is closed at once: the check only proves the file can be opened, and it leaves the file
    // created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return "--log " + path + " cannot be opened for writing: " + std::strerror(errno);
    ::close(fd);
    return std::nullopt;
}

// Why the scenario `nameOrPath` cannot be played, or nothing: it is read whole as the gateway reads it, so that a
// file that cannot be read, is no JSON (the reason says where it stops being JSON) or is JSON of the wrong shape is
// refused before anything starts.
std::optional<std::string> scenarioProblem(const std::string& nameOrPath) {
    try {
        // Only the throw matters; the loaded scenario is discarded.
        gatewaysim::loadScenario(nameOrPath);
    } catch (const std::exception& e) {
        // The reason without the file's name, which the refusal gives first ("scenario home.json: ...").
        std::string reason = e.what();
        const std::string named = "scenario " + nameOrPath + ": ";
        // The caller adds "--scenario NAME: " itself, so "scenario home.json: bad shape" becomes
        // "bad shape" rather than naming the file twice.
        if (reason.rfind(named, 0) == 0) reason.erase(0, named.size());
        return reason;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> gatewayAddressProblem(const std::string& address) {
    std::string host = address;
    std::optional<std::string> port;
    // Bracket form: "[::1]:8080" gives host "::1" and port "8080", "[::1]" gives no port, and
    // "[::1]x" is refused.
    if (!address.empty() && address.front() == '[') {
        const auto close = address.find(']');
        if (close == std::string::npos) return "an IPv6 address closes its bracket: [ADDRESS]:PORT";
        host = address.substr(1, close - 1);
        const std::string after = address.substr(close + 1);
        if (!after.empty() && after.front() != ':') return "only a port may follow ]: [ADDRESS]:PORT";
        // "[::1]:" gives an empty port, which the port check below refuses.
        if (!after.empty()) port = after.substr(1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), isIPv6Character))
            return "\"" + host + "\" is no IPv6 address";
    } else {
        // Without brackets at most one colon: "hub.local:80" splits into host and port, and
        // "a:b:c" is refused as unbracketed IPv6.
        const auto colons = std::count(address.begin(), address.end(), ':');
        if (colons > 1) return "an IPv6 address goes in brackets: [ADDRESS] or [ADDRESS]:PORT";
        if (colons == 1) {
            const auto colon = address.find(':');
            host = address.substr(0, colon);
            port = address.substr(colon + 1);
        }
        if (host.empty()) return "no host before the port";
        if (!std::all_of(host.begin(), host.end(), isHostNameCharacter))
            return "\"" + host + "\" is no host name or address";
    }
    // parseWholeNumber drops one leading '+', so "+80" passes; "0", "65536" and "" are refused.
    if (port && !parseWholeNumber(*port, 1, kHighestPort))
        return "the port must be a number from 1 to " + std::to_string(kHighestPort) + ", not \"" + *port + "\"";
    return std::nullopt;
}

std::string usage() {
    std::string scenarios;
    // The names are joined with ", " and no comma comes before the first.
    for (const auto& name : gatewaysim::builtInScenarioNames()) scenarios += (scenarios.empty() ? "" : ", ") + name;
    return "usage: kestrune-host [--gateway HOST[:PORT]] [--scenario NAME|PATH] [--user NAME] [--password TEXT]\n"
           "                     [--model 0-3] [--firmware VERSION] [--tunnel-port 1-65535] [--log FILE] [--verbose]\n"
           "                     [--phone-network wifi|cellular] [--phone-name NAME] [--phone-idiom phone|tablet]\n"
           "                     [--script FILE|-] [--help]\n"
           "Without --gateway the simulated gateway runs inside the program on the given scenario.\n"
           "--scenario takes a built-in scenario (default typical-home) or a scenario file's path; the built-in\n"
           "scenarios: " + scenarios + ".\n"
           "--user and --password default to the scenario's login, also with --gateway (a gateway-sim\n"
           "started by hand on that scenario).\n"
           "The host plays the scenario's phone (its Wi-Fi address, name and idiom) with the simulated gateway, or\n"
           "with --gateway when --scenario names the scenario that gateway runs.\n"
           "With --script the commands come from FILE (- for standard input) and time is simulated; while an\n"
           "exchange with a gateway given by --gateway is in flight, it goes no faster than real time.\n"
           "Environment:\n"
           "  KESTRUNE_DEFAULTS_FILE  the settings file (the device list's grouping and the like); when it is not\n"
           "                          set, $XDG_CONFIG_HOME/kestrune/defaults.json, else\n"
           "                          ~/.config/kestrune/defaults.json; /dev/null keeps no settings.\n"
           "                          Here: " + escapeWithinLine(platform::UserDefaults::defaultFilePath()) + "\n"
           "  KESTRUNE_RESOURCES      the folder of the library's resources (its texts, version and images); when\n"
           "                          it is not set, the build's folder, else the installed one.\n"
           "                          Here: " + escapeWithinLine(platform::Bundle::defaultResourcesDirectory()) + "\n";
}

std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string* error) {
    HostOptions options;
    // Sets the reason and answers nothing, so each refusal is one return.
    auto refuse = [&](std::string why) -> std::optional<HostOptions> {
        *error = std::move(why);
        return std::nullopt;
    };
    // A repeated option overwrites the earlier value, so the last one wins.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The option's value: the next argument, unless there is none or it is an option itself.
        std::string text;
        // Advancing `i` here skips the value. For {"--model", "1"}: i is 0, the value is args[1],
        // i becomes 1, and the loop's ++i moves to 2.
        auto value = [&] {
            if (i + 1 >= args.size()) {
                *error = "missing value for " + arg;
                return false;
            }
            if (looksLikeAnOption(args[i + 1])) {
                *error = "missing value for " + arg + " (" + args[i + 1] + " is an option)";
                return false;
            }
            text = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            // Returns at once: later arguments are not checked and no file is touched.
            options.help = true;
            return options;
        } else if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        static const char* const kWithValue[] = {"--gateway", "--scenario", "--phone-name", "--phone-idiom",
                                                 "--user", "--password", "--model", "--firmware", "--tunnel-port",
                                                 "--phone-network", "--log", "--script"};
        // A bare word such as "walk.txt" is not in the list either, so it is refused as an unknown
        // option.
        if (std::find(std::begin(kWithValue), std::end(kWithValue), arg) == std::end(kWithValue))
            return refuse("unknown option " + arg);
        // The lambda has already written the reason.
        if (!value()) return std::nullopt;
        if (arg == "--gateway") {
            if (const auto problem = gatewayAddressProblem(text)) return refuse("--gateway " + text + ": " + *problem);
            options.gateway = text;
        } else if (arg == "--scenario") {
            if (text.empty()) return refuse("--scenario takes a scenario's name or a scenario file");
            // The name is checked here and the file's contents only after the loop, in
            // scenarioProblem.
            if (const auto problem = gatewaysim::unknownScenarioProblem(text))
                return refuse("--scenario " + text + ": " + *problem);
            options.scenario = text;
            options.scenarioGiven = true;
        } else if (arg == "--phone-name") {
            options.phoneName = text;
        } else if (arg == "--phone-idiom") {
            if (text != "phone" && text != "tablet") return refuse("--phone-idiom takes phone or tablet");
            options.phoneIdiom = text;
        } else if (arg == "--user") {
            options.user = text;
        } else if (arg == "--password") {
            options.password = text;
        } else if (arg == "--model") {
            const auto model = parseWholeNumber(text, 0, kHighestModel);
            if (!model) return refuse("--model takes 0 to 3, not \"" + text + "\"");
            // The range check above makes the cast to unsigned lossless.
            options.model = static_cast<std::uint64_t>(*model);
        } else if (arg == "--firmware") {
            if (text.empty()) return refuse("--firmware takes a firmware version");
            options.firmware = text;
        } else if (arg == "--tunnel-port") {
            const auto port = parseWholeNumber(text, 1, kHighestPort);
            if (!port) return refuse("--tunnel-port takes a port number from 1 to 65535, not \"" + text + "\"");
            // When the option is absent, tunnelPort stays -1.
            options.tunnelPort = *port;
        } else if (arg == "--phone-network") {
            if (text != "wifi" && text != "cellular") return refuse("--phone-network takes wifi or cellular");
            options.phoneNetwork = text;
        } else if (arg == "--log") {
            if (text.empty()) return refuse("--log takes a file");
            options.logFile = text;
        } else if (arg == "--script") {
            if (text.empty()) return refuse("--script takes a file, or - for standard input");
            options.script = text;
        }
    }
    // The files last, once everything else holds: the log is created when it does not exist yet.
    if (options.scenarioGiven) {
        if (const auto problem = scenarioProblem(options.scenario))
            return refuse("--scenario " + options.scenario + ": " + *problem);
    }
    if (options.script) {
        if (const auto problem = scriptProblem(*options.script)) return refuse(*problem);
    }
    if (options.logFile) {
        // Last of the checks, so the log is created only when every other check has passed.
        if (const auto problem = logProblem(*options.logFile)) return refuse(*problem);
    }
    return options;
}

}  // namespace kestrune::host
