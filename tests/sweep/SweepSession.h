#pragma once
// One run of the terminal host as a user drives it, for the interruption sweep: the host app (its home screen,
// listener, delegate and "cancel" command) with a fresh client, on the mock clock, against a simulated gateway
// of its own on `scenario`, whose faults, holds and request log the sweep works. Commands are the host's script
// commands ("tap Device list", "wait 0.5", "swipe cancel", "cancel"), so what a run did is a script that
// `kestrune-host --scenario <scenario> --script -` replays.
//
// What the sweep checks is recorded as it happens: each "[host] ... ended" line (the host's completion) with the
// gateway's request count and the analytics lines seen at that moment, so that anything after it shows.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/UIDriver.h"
#include "support/FlowScopeFallbacks.h"

namespace kestrune {
class KSClient;
namespace host {
class HostApp;
class HostConsole;
}  // namespace host
}  // namespace kestrune

namespace sweep {

/// The four flows, by the host's button that launches each.
enum class Flow { DeviceList, ExtenderSetup, Booster, WifiTest };
const char* flowName(Flow flow);    // "DeviceList"
const char* flowButton(Flow flow);  // "Device list"
const char* flowKey(Flow flow);     // "device-list": the host's "launch" and "cancel" take it
std::vector<Flow> allFlows();
void PrintTo(Flow flow, std::ostream* out);

/// A home the scenarios do not have, made from one of them: "typical-home+weak-booster" is the typical home with
/// the change `variant` names (the booster's signal weak, the phone below an extender on a weak link, ...).
/// Answers the scenario file to run (the scenario's own name when there is no variant); the variant's file is
/// written to the temporary folder, where `kestrune-host --scenario <file>` finds it too.
std::string scenarioFile(const std::string& scenarioWithVariant);
/// The change each variant makes, as the JSON merged into the scenario and what a merge cannot say (for reports).
std::string variantChange(const std::string& variant);

/// Takes the device named `name` (with what hangs below it) out of the gateway's topology, as when it leaves the
/// home; false when the topology has no such device.
bool removeDeviceNamed(gatewaysim::GatewaySimulator& gateway, const std::string& name);

/// What the visible screen is: the visible screen's debug name with the content it holds (containers name their
/// child, down to the leaf), and its title; an overlay over the current context says so.
struct ScreenState {
    std::string key;                 // "KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController \"My devices\""
    bool loading = false;            // a loader or spinner image on the touchable layer
    bool overlay = false;            // an overlay over the current context is the touchable layer
    bool deadOverlay = false;        // ... and nothing on it can be tapped
    bool hostHome = false;           // the host's own home screen, nothing of a flow above it
    bool presented = false;          // a screen presented over the host's navigation controller is on top (a
                                     // wizard, a web page, an overlay)
    std::string under;               // ... and the screen the host's navigation controller shows under it (its
                                     // debug name with the content it holds, as in `key`)
    bool touchesIgnored = false;
    bool takesTouches = false;       // touches are not ignored and the touchable layer has an enabled element
    std::vector<std::string> disabled;  // what the touchable layer shows disabled (a button waiting for work)
};

/// The moment the host's completion ran.
struct CompletionMark {
    std::string line;                       // "[host] device list ended", "[host] Wi-Fi test (launch 2) ended"
    double mockTime = 0;
    std::size_t requests = 0;               // requests logged as it ran
    gatewaysim::GatewaySimulator::TrafficMark traffic;  // ... and the gateway's traffic, to tell what began after
    std::size_t analytics = 0;              // analytics lines before it
};

class SweepSession {
public:
    SweepSession(Flow flow, const std::string& scenario);
    ~SweepSession();
    SweepSession(const SweepSession&) = delete;
    SweepSession& operator=(const SweepSession&) = delete;

    Flow flow() const { return flow_; }
    const std::string& scenario() const { return scenario_; }

    /// Runs one host command; answers whether the host delivered it (no "refused:" line, no error).
    bool run(const std::string& command);
    /// Runs commands in order; answers false at the first that was not delivered (with `failed` set to it).
    bool runAll(const std::vector<std::string>& commands, std::string* failed = nullptr);
    /// A comment line in the script (what the run changed besides the host's commands).
    void note(const std::string& line) { script_.push_back(line); }
    /// Lets mock time pass (the host's "wait").
    void wait(double seconds);

    ScreenState screen() const;
    /// The screen changes running in the window: "push", "pop", "swipe" (a back swipe, its finger lifted or
    /// not), "present", "dismiss".
    std::set<std::string> runningScreenChanges() const;
    std::string renderedScreen() const;
    /// The host's transcript so far (the gateway's port as PORT).
    std::string transcript() const;
    /// Every command run, as a script for the terminal host.
    const std::vector<std::string>& script() const { return script_; }

    /// Mock time now, in seconds.
    double now() const;

    int completions() const;
    std::optional<CompletionMark> firstCompletion() const;
    const std::vector<CompletionMark>& completionMarks() const { return completions_; }
    /// Requests sent to the gateway after the host's completion (call names): the first completion unless
    /// `which` (from 0) says another (a flow launched over another ends first; the older flow's end is the
    /// second). A request already on its way when the host was told (a read the end cancelled, whose bytes the
    /// gateway's thread read a moment later) is not one of them; and the analytics lines after it.
    std::vector<std::string> requestsAfterCompletion(std::size_t which = 0) const;
    std::vector<std::string> analyticsAfterCompletion(std::size_t which = 0) const;
    /// Every analytics line so far ("state Internet/Harbex/DeviceList").
    const std::vector<std::string>& analytics() const { return analytics_; }
    /// What the platform reported as refused since the run began (a presentation over a presenting screen, a
    /// dismissal during a dismissal): "presentation: Attempt to present ..." lines.
    std::vector<std::string> refusedScreenChanges() const;
    /// Each use of the flow scope's fallback while launches overlapped since the last call (the caller that
    /// guessed, see KSFlowScope::current): a fault of the library. Those not taken fail the running test.
    std::vector<std::string> takeFlowScopeFallbacks() { return fallbacks_.take(); }
    /// The host's own cancel call of this flow (or of `other`), made directly (a second cancel after the first,
    /// say).
    void cancelDirectly();
    void cancelDirectly(Flow other);

    gatewaysim::GatewaySimulator& gateway() { return sim_; }
    platform::TaskEnvironment& env() { return env_; }
    const platform::UIDriver& ui() const { return ui_; }

private:
    struct Stream;
    void onLine(const std::string& line);

    kestrune::testing::FlowScopeFallbacks fallbacks_;  // first made, last gone: it hears the whole run
    platform::TaskEnvironment env_;
    platform::ScopedSimulatedNetwork network_;
    gatewaysim::GatewaySimulator sim_;
    Flow flow_;
    std::string scenario_;
    std::string defaultsPath_;
    std::unique_ptr<Stream> stream_;
    std::shared_ptr<kestrune::KSClient> client_;
    std::unique_ptr<kestrune::host::HostApp> app_;
    std::unique_ptr<kestrune::host::HostConsole> console_;
    platform::UIDriver ui_;
    std::vector<std::string> script_;
    std::vector<std::string> analytics_;
    std::vector<CompletionMark> completions_;
};

}  // namespace sweep
