/*
 * Runs one flow of the host app against a simulated gateway inside the test process. A
 * SweepSession resets the platform singletons and starts the gateway simulator on a scenario file,
 * which scenarioFile may build as a patched variant. It then builds the host with options the way
 * its command line would and drives it through the host console. Every line the host writes passes
 * through Stream, which keeps the transcript and hands finished lines to onLine, where analytics
 * events and completion marks are recorded. screen() and runningScreenChanges() read the live
 * view-controller tree, and the AfterCompletion queries report what happened after a completion
 * mark. The destructor cancels the flow and undoes the constructor's global changes.
 */
#include "sweep/SweepSession.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <regex>
#include <sstream>
#include <streambuf>

#include <nlohmann/json.hpp>

#include "HostApp.h"
#include "HostConsole.h"
#include "client/KSClient.h"
#include "gateway/KSGatewaySettings.h"
#include "platform/foundation/Activity.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/TextRenderer.h"
#include "platform/ui/UIReport.h"
#include "ui/KSPresentationWait.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/KSAnalytics.h"

namespace sweep {

// The names used in the golden-list text, which flowNamed in SweepScreensText.cpp matches against;
// a value outside the enum gives "?".
const char* flowName(Flow flow) {
    switch (flow) {
        case Flow::DeviceList: return "DeviceList";
        case Flow::ExtenderSetup: return "ExtenderSetup";
        case Flow::Booster: return "Booster";
        case Flow::WifiTest: return "WifiTest";
    }
    return "?";
}

// The home-screen button text that opens each flow, matching a road's first command such as "tap
// Device list".
const char* flowButton(Flow flow) {
    switch (flow) {
        case Flow::DeviceList: return "Device list";
        case Flow::ExtenderSetup: return "Extender setup";
        case Flow::Booster: return "Booster";
        case Flow::WifiTest: return "Wi-Fi test";
    }
    return "?";
}

const char* flowKey(Flow flow) {
    switch (flow) {
        case Flow::DeviceList: return "device-list";
        case Flow::ExtenderSetup: return "extender-setup";
        case Flow::Booster: return "booster";
        case Flow::WifiTest: return "wifi-test";
    }
    return "?";
}

// googletest finds this overload by argument-dependent lookup and prints a Flow by its name
// instead of a number.
void PrintTo(Flow flow, std::ostream* out) { *out << flowName(flow); }

// Every Flow value; flowNamed searches this list, so a flow left out here could not be read back
// from text.
std::vector<Flow> allFlows() { return {Flow::DeviceList, Flow::ExtenderSetup, Flow::Booster, Flow::WifiTest}; }

// The host's output, line by line: kept as the transcript and handed to the session as each line ends, on the
// thread that writes it (the main thread: the host writes its completion and analytics lines there).
struct SweepSession::Stream : std::streambuf {
    explicit Stream(SweepSession& session) : session(session), out(this) {}
    // Stream never sets a put area, so the streambuf base hands every character to overflow; the
    // whole output goes into text and the unfinished line into current.
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        std::string line;
        {
            std::lock_guard lock(mutex);
            text.push_back(static_cast<char>(c));
            if (c != '\n') {
                current.push_back(static_cast<char>(c));
                return c;
            }
            // The swap empties current for the next line and drops the newline. onLine is called
            // after the lock is released, so the session's handling runs without holding the
            // stream's mutex.
            line.swap(current);
        }
        session.onLine(line);
        return c;
    }
    std::string snapshot() const {
        std::lock_guard lock(mutex);
        return text;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex);
        return text.size();
    }
    // Output written after offset, as run uses it with a size taken before a command; an offset at
    // or past the end gives an empty string.
    std::string since(std::size_t offset) const {
        std::lock_guard lock(mutex);
        return offset < text.size() ? text.substr(offset) : std::string();
    }

    SweepSession& session;
    // Built over this buffer; the host and the console both write to it, so all their output
    // arrives in overflow.
    std::ostream out;
    mutable std::mutex mutex;
    std::string text;
    std::string current;
};

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

/// Client ports of the HTTP exchanges under way, from the platform's own account of them ("[#3 port 51234]").
std::string chainOf(const std::shared_ptr<platform::ViewController>& vc, int depth = 0) {
    // Builds a path of debug names such as
    // "KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController" by following the
    // last shown child at each level; the depth check stops it at seven names.
    if (!vc) return "";
    std::string name = vc->debugName();
    // The last child that shows something: a wait's watch is no part of the screen.
    std::shared_ptr<platform::ViewController> last;
    for (const auto& child : vc->childViewControllers())
        if (!std::dynamic_pointer_cast<kestrune::KSAppearanceWatch>(child)) last = child;
    if (last && depth < 6) name += "/" + chainOf(last, depth + 1);
    return name;
}

bool isLoaderImage(const std::string& description) {
    return startsWith(description, "loader") || startsWith(description, "spinner") ||
           description.find("activity") != std::string::npos;
}

// Depth-first, the node itself before its Children: returns the first object whose "Key" equals
// key, or null.
nlohmann::json* nodeWithKey(nlohmann::json& node, const std::string& key) {
    if (!node.is_object()) return nullptr;
    if (node.value("Key", "") == key) return &node;
    if (auto children = node.find("Children"); children != node.end() && children->is_array())
        for (auto& child : *children)
            if (auto found = nodeWithKey(child, key)) return found;
    return nullptr;
}

/// Takes the node that holds `address` out of the tree under `node`.
bool removeNodeAt(nlohmann::json& node, const std::string& address) {
    // Depth-first: a child is erased as soon as one entry of its IPv4Address array has the given
    // Address, before its own subtree is searched. Only the first match goes, and false means
    // nothing matched.
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return false;
    for (auto child = children->begin(); child != children->end(); ++child) {
        if (!child->is_object()) continue;
        for (const auto& held : child->value("IPv4Address", nlohmann::json::array())) {
            if (held.is_object() && held.value("Address", "") == address) {
                children->erase(child);
                return true;
            }
        }
        if (removeNodeAt(*child, address)) return true;
    }
    return false;
}

/// The living-room extender of the typical and busy homes.
constexpr const char* kLivingRoomExtender = "3C:58:5D:10:20:01";

/// Each variant: the JSON merged into the scenario's document, then what a merge cannot say (and its words).
struct Variant {
    const char* name;
    // JSON Merge Patch text applied to the base scenario's document; "{}" changes nothing.
    const char* patch;
    // Edits the patched document directly, or null when the patch says it all.
    void (*change)(nlohmann::json& document);
    const char* changeSaid;
};

const std::vector<Variant>& variants() {
    static const std::vector<Variant> all = {
        // The booster's own mobile signal weak and its Wi-Fi link to the Harbex weak.
        {"weak-booster", R"({"booster":{"timeline":[{"after":0,"set":{"bars":1,"signal":-85}}]}})", nullptr, nullptr},
        // The booster switched off (in the topology, not active).
        {"booster-offline", R"({"booster":{"timeline":[{"after":0,"set":{"active":false}}]}})", nullptr, nullptr},
        // The phone on the living-room extender's Wi-Fi, whose own link to the Harbex is weak.
        {"weak-meshel-link",
         R"({"phone":{"placement":{"parent":"3C:58:5D:10:20:01","link":"wifi","signalStrength":-50}}})",
         [](nlohmann::json& document) {
             // Runs after the patch, on the topology node keyed by the extender's address; without
             // such a node nothing changes.
             if (auto* node = nodeWithKey(document["topology"], kLivingRoomExtender)) (*node)["SignalStrength"] = -86;
         },
         "the living-room extender's SignalStrength -86"},
        // The phone on the Harbex's Wi-Fi at a weak signal.
        {"weak-phone", R"({"phone":{"placement":{"parent":"HGW","link":"wifi","signalStrength":-85}}})", nullptr,
         nullptr},
        // The phone on the home Wi-Fi, but not (yet) in the gateway's list: the tests find it nowhere.
        {"unlisted-phone", "{}",
         [](nlohmann::json& document) {
             // Erases from the topology the node holding the wifiAddress named in the document's
             // phone entry.
             removeNodeAt(document["topology"], document["phone"].value("wifiAddress", ""));
         },
         "the phone's node taken out of the tree"},
    };
    return all;
}

}  // namespace

// Describes a variant's change in words. "weak-meshel-link" gives its patch JSON, then " and ",
// then its words; "unlisted-phone" has patch "{}" and gives only its words; "weak-phone" gives
// only its patch; an unknown name gives "".
std::string variantChange(const std::string& variant) {
    for (const auto& v : variants()) {
        if (variant != v.name) continue;
        const std::string patch = std::string(v.patch) == "{}" ? "" : v.patch;
        const std::string change = v.changeSaid ? v.changeSaid : "";
        return patch + (!patch.empty() && !change.empty() ? " and " : "") + change;
    }
    return "";
}

// A name without '+' such as "typical-home" comes back unchanged. "typical-home+weak-phone" splits
// at the first '+', loads the base document, merges the patch, applies the change and returns the
// path of a temporary JSON file holding the result.
std::string scenarioFile(const std::string& scenarioWithVariant) {
    const auto plus = scenarioWithVariant.find('+');
    if (plus == std::string::npos) return scenarioWithVariant;
    const std::string base = scenarioWithVariant.substr(0, plus);
    const std::string variant = scenarioWithVariant.substr(plus + 1);
    const Variant* chosen = nullptr;
    for (const auto& v : variants())
        if (variant == v.name) chosen = &v;
    // An unknown variant throws instead of falling back to the base scenario.
    if (!chosen) throw std::runtime_error("no scenario variant " + variant);
    auto document = gatewaysim::loadScenario(base).document;
    document.merge_patch(nlohmann::json::parse(chosen->patch));
    if (chosen->change) chosen->change(document);
    // Written once per process, removed when it ends.
    struct Files {
        std::map<std::string, std::string> paths;
        ~Files() {
            for (const auto& [name, path] : paths) std::filesystem::remove(path);
        }
    };
    // A function-local static, so its destructor deletes every written file at process exit; the
    // pid in each name keeps parallel test processes apart.
    static Files files;
    // A second request for the same variant returns the path written the first time.
    if (auto known = files.paths.find(scenarioWithVariant); known != files.paths.end()) return known->second;
    const auto path = std::filesystem::temp_directory_path() /
                      ("kestrune-sweep-" + std::to_string(::getpid()) + "-" + base + "-" + variant + ".json");
    // dump(1) writes indented JSON; the constructor passes this path to both the simulator and the
    // host's --scenario.
    std::ofstream(path) << document.dump(1);
    files.paths[scenarioWithVariant] = path.string();
    return path.string();
}

namespace {

// Erases the first object, found depth-first, whose "Name" equals name; each child is checked
// before its subtree is searched.
bool removeNamed(nlohmann::json& node, const std::string& name) {
    if (!node.is_object()) return false;
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return false;
    for (auto child = children->begin(); child != children->end(); ++child) {
        if (child->is_object() && child->value("Name", "") == name) {
            children->erase(child);
            return true;
        }
        if (removeNamed(*child, name)) return true;
    }
    return false;
}

}  // namespace

// Edits the running simulator's home through updateHome; true only if a node with that Name was
// found and erased.
bool removeDeviceNamed(gatewaysim::GatewaySimulator& gateway, const std::string& name) {
    bool removed = false;
    gateway.updateHome([&](nlohmann::json& document) { removed = removeNamed(document["topology"], name); });
    return removed;
}

// Global platform state is reset first, so nothing a previous session left behind shows in this
// one.
SweepSession::SweepSession(Flow flow, const std::string& scenario) : flow_(flow), scenario_(scenario) {
    platform::Window::key().resetForTesting();
    platform::Application::shared().resetForTesting();
    platform::Device::current().resetForTesting();
    platform::UIReport::reset();
    kestrune::KSAnalytics::sharedInstance()->reset();
    // Defaults go to a per-process temp file that is removed before use, so each session starts
    // with empty user defaults.
    defaultsPath_ = (std::filesystem::temp_directory_path() /
                     ("kestrune-sweep-" + std::to_string(::getpid()) + ".json"))
                        .string();
    std::filesystem::remove(defaultsPath_);
    platform::UserDefaults::setStandardFilePath(defaultsPath_);
    const std::string file = scenarioFile(scenario);
    // Started before the host options are built, because they need its host, port and credentials.
    sim_.start(file);
    // Created before the app and the console, which both write to stream_->out.
    stream_ = std::make_unique<Stream>(*this);
    // As `kestrune-host --scenario <scenario>` runs: the phone where the scenario puts it (on the home Wi-Fi
    // unless it says cellular), the host's gateway model and firmware.
    const std::string network = sim_.scenario().phoneNetwork == "cellular" ? "cellular" : "wifi";
    std::string error;
    std::vector<std::string> arguments = {"--gateway", sim_.host() + ":" + std::to_string(sim_.port()),
                                          "--scenario", file, "--user", sim_.credentials().username,
                                          "--password", sim_.credentials().password, "--phone-network", network};
    // KS_SWEEP_LOG=<file>: the library's log lines of the run go there (each run starts the file afresh; a
    // failing case keeps its own copy, see SweepTests.cpp).
    if (const char* log = std::getenv("KS_SWEEP_LOG")) {
        std::filesystem::remove(log);
        arguments.insert(arguments.end(), {"--log", log});
    }
    // Takes the same arguments as the host's command line; a failure throws with the message left
    // in error.
    auto options = kestrune::host::parseOptions(arguments, &error);
    if (!options) throw std::runtime_error("host options: " + error);
    client_ = std::make_shared<kestrune::KSClient>();
    // The session holds the client too, so cancelDirectly can end a flow without going through the
    // screens.
    app_ = std::make_unique<kestrune::host::HostApp>(*options, stream_->out, client_);
    if (!app_->start(&error)) throw std::runtime_error("host start: " + error);
    app_->showHomeScreen();
    console_ = std::make_unique<kestrune::host::HostConsole>(stream_->out, &env_);
    app_->addCommands(*console_);
    // Lets the home screen and the work begun by start settle before the first render.
    env_.runUntilIdle();
    console_->render(true);
}

SweepSession::~SweepSession() {
    console_.reset();
    try {
        // Cancelling through the client ends any open flow so its work can finish in runUntilIdle
        // before the app is destroyed; an exception does not stop the teardown.
        if (client_) cancelDirectly();
        env_.runUntilIdle();
    } catch (const std::exception&) {
        // A run that could not settle still tears down below.
    }
    app_.reset();
    kestrune::KSAnalytics::sharedInstance()->reset();
    // Clearing the root releases the host's screens; the second runUntilIdle lets what that sets
    // off finish, and its errors are ignored as well.
    platform::Window::key().setRootViewController(nullptr);
    try {
        env_.runUntilIdle();
    } catch (const std::exception&) {
    }
    kestrune::KSGatewaySettings::reset();
    sim_.stop();
    // The platform stops pointing at the defaults file before the file is deleted.
    platform::UserDefaults::setStandardFilePath("");
    std::filesystem::remove(defaultsPath_);
    platform::Window::key().resetForTesting();
    platform::Application::shared().resetForTesting();
    platform::Device::current().resetForTesting();
}

// Called by Stream for each finished line; "[analytics] " is twelve characters, so only the event
// text after it is kept.
void SweepSession::onLine(const std::string& line) {
    if (startsWith(line, "[analytics] ")) {
        analytics_.push_back(line.substr(12));
    } else if (startsWith(line, "[host] ") && line.size() > 6 && line.compare(line.size() - 6, 6, " ended") == 0) {
        // A "[host] ... ended" line marks a completion. The mock time, request count, traffic mark
        // and number of analytics events so far are kept, so later queries can tell what came
        // after it.
        CompletionMark mark;
        mark.line = line;
        mark.mockTime = platform::Clock::now();
        mark.requests = sim_.requestCount();
        mark.traffic = sim_.trafficMark();
        mark.analytics = analytics_.size();
        completions_.push_back(std::move(mark));
    }
}

bool SweepSession::run(const std::string& command) {
    // Every command goes into script_, even one that fails.
    script_.push_back(command);
    // Only output written during this command is scanned. A line starting "refused: ", "error: "
    // or "unknown command" fails it, as does executeReporting returning false.
    const auto before = stream_->size();
    if (!console_->executeReporting(command)) return false;
    const std::string said = stream_->since(before);
    std::istringstream lines(said);
    std::string line;
    while (std::getline(lines, line))
        if (startsWith(line, "refused: ") || startsWith(line, "error: ") || startsWith(line, "unknown command"))
            return false;
    return true;
}

bool SweepSession::runAll(const std::vector<std::string>& commands, std::string* failed) {
    for (const auto& command : commands) {
        if (!run(command)) {
            if (failed) *failed = command;
            return false;
        }
    }
    return true;
}

void SweepSession::wait(double seconds) {
    char buffer[32];
    // %g keeps the number short: 4 gives "wait 4" and 0.5 gives "wait 0.5"; a failing wait is
    // ignored.
    std::snprintf(buffer, sizeof buffer, "wait %g", seconds);
    run(buffer);
}

ScreenState SweepSession::screen() const {
    ScreenState state;
    const auto snap = ui_.snapshot();
    state.touchesIgnored = snap.touchesIgnored;
    auto& window = platform::Window::key();
    auto top = window.topPresentedViewController();
    auto visible = platform::Window::visibleInside(top);
    // An overlay is a top controller that presents over its context and has a presenter.
    state.overlay = top && top->presentsOverContext() && top->presentingViewController() != nullptr;
    std::string key = chainOf(visible);
    // The title, and the first text below it: screens of one kind that show different things (one issue after
    // another, a test's outcome) are different screens.
    std::string title = snap.title;
    std::string text = snap.texts.empty() ? std::string() : snap.texts.front();
    // With no title, the first text stands in as the title and text becomes empty, so it is not
    // repeated.
    if (title.empty()) std::swap(title, text);
    // One line each, short: the start of a long explanation says which one it is.
    for (auto* part : {&title, &text}) {
        if (auto newline = part->find('\n'); newline != std::string::npos) part->resize(newline);
        if (part->size() > 60) part->resize(60);
    }
    // e.g. overlay KSOverlayViewController/KSDLGroupingViewController "Group devices"; a second
    // quoted part is added only when the first text differs from the title.
    state.key = (state.overlay ? "overlay " : "") + key + " \"" + title + "\"";
    if (!text.empty() && text != title) state.key += " \"" + text + "\"";
    // loading becomes true if any image description looks like a loader.
    for (const auto& image : snap.images) state.loading = state.loading || isLoaderImage(image);
    for (const auto& e : snap.elements) {
        if (!e.enabled) state.disabled.push_back(e.text);
        // Each disabled element's text is listed; takesTouches needs at least one enabled element
        // while touches are not ignored.
        state.takesTouches = state.takesTouches || (e.enabled && !snap.touchesIgnored);
    }
    if (state.overlay) {
        bool touchable = false;
        for (const auto& e : snap.elements) touchable = touchable || e.enabled;
        // An overlay with no enabled element counts as dead, whether or not touches are ignored.
        state.deadOverlay = !touchable;
    }
    // True only when nothing is presented over the root and the root shows HostHomeScreen.
    state.hostHome = top == window.rootViewController() && visible && visible->debugName() == "HostHomeScreen";
    state.presented = top && top != window.rootViewController();
    // under records the controller path left beneath a presented screen.
    if (state.presented) state.under = chainOf(platform::Window::visibleInside(window.rootViewController()));
    return state;
}

namespace {

void collectChanges(const std::shared_ptr<platform::ViewController>& vc, std::set<std::string>& out, int depth = 0) {
    // Recursion stops beyond 12 levels of children and presentations.
    if (!vc || depth > 12) return;
    if (vc->isBeingPresented()) out.insert("present");
    if (vc->isBeingDismissed()) out.insert("dismiss");
    if (auto nav = std::dynamic_pointer_cast<platform::NavigationController>(vc); nav && nav->isTransitioning()) {
        auto coordinator = nav->transition()->coordinator();
        auto top = nav->topViewController();
        // An interactive transition counts as a swipe. Otherwise a top controller moving onto the
        // stack means push, and anything else means pop.
        if (coordinator && coordinator->isInteractive()) {
            out.insert("swipe");
        } else if (top && top->isMovingToParentViewController()) {
            out.insert("push");
        } else {
            out.insert("pop");
        }
    }
    for (const auto& child : vc->childViewControllers()) collectChanges(child, out, depth + 1);
    // Presentations are followed only from controllers with no parent, and not when a controller
    // reports itself as its own presented controller.
    if (!vc->parentViewController()) {
        auto presented = vc->presentedViewController();
        if (presented && presented != vc) collectChanges(presented, out, depth + 1);
    }
}

}  // namespace

std::set<std::string> SweepSession::runningScreenChanges() const {
    std::set<std::string> out;
    collectChanges(platform::Window::key().rootViewController(), out);
    return out;
}

std::string SweepSession::renderedScreen() const { return platform::TextRenderer::render(ui_.snapshot()); }

std::string SweepSession::transcript() const {
    return std::regex_replace(stream_->snapshot(), std::regex("127\\.0\\.0\\.1:[0-9]+"), "127.0.0.1:PORT");
}

double SweepSession::now() const { return platform::Clock::now(); }

int SweepSession::completions() const { return static_cast<int>(completions_.size()); }

std::optional<CompletionMark> SweepSession::firstCompletion() const {
    if (completions_.empty()) return std::nullopt;
    return completions_.front();
}

// Calls the simulator saw begin after that completion's traffic mark; an index past the recorded
// completions gives an empty list.
std::vector<std::string> SweepSession::requestsAfterCompletion(std::size_t which) const {
    if (completions_.size() <= which) return {};
    return sim_.callsBegunSince(completions_[which].traffic);
}

std::vector<std::string> SweepSession::analyticsAfterCompletion(std::size_t which) const {
    std::vector<std::string> late;
    if (completions_.size() <= which) return late;
    // Events logged after the completion, starting from the count recorded when its line arrived.
    for (std::size_t i = completions_[which].analytics; i < analytics_.size(); ++i) late.push_back(analytics_[i]);
    return late;
}

std::vector<std::string> SweepSession::refusedScreenChanges() const {
    std::vector<std::string> out;
    // Only the UI report's presentation and dismissal entries, each as "kind: message".
    for (const auto& entry : platform::UIReport::entries())
        if (entry.kind == "presentation" || entry.kind == "dismissal") out.push_back(entry.kind + ": " + entry.message);
    return out;
}

void SweepSession::cancelDirectly() { cancelDirectly(flow_); }

// Ends the flow through the client's own cancel call rather than through any screen.
void SweepSession::cancelDirectly(Flow flow) {
    switch (flow) {
        case Flow::DeviceList: client_->cancelDeviceListFlow(); break;
        case Flow::ExtenderSetup: client_->cancelWLANSetup(); break;
        case Flow::Booster: client_->cancelBoosterSetup(); break;
        case Flow::WifiTest: client_->cancelWLANTestFlow(); break;
    }
}

}  // namespace sweep
