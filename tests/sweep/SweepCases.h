#pragma once
// The interruption sweep's table: for every screen of the golden list, each interruption a user or a host
// makes, on a gateway that answers, fails, is slow (every answer 2 s late) or hangs (no answer), each a named
// case; and what running one case found. The gateway's mood starts with the action interrupted (with the
// screen's own arrival for a swipe), so the road to the screen is always the golden one.
//
// Interruptions:
// - SwipeOnArrival: a back swipe started and abandoned as the screen arrives (0.5 s after the tap that opens
//   it, or as soon as the swipe can start; on a slow gateway 1 s after, while the screen's request runs; on a
//   failing one 0.5 s after). The screen must end as it ends without the swipe: the same screen, not loading
//   if that one is not, no button left disabled that is not so there, no overlay left with nothing to tap.
// - CancelAfter: the host's cancel right after one of the screen's actions (a navigation, a button that
//   starts work): with no wait, 0.2 s or 0.5 s of mock time between, on a gateway that answers or is slow;
//   0.2 s on a failing one; 0.5 s on a hanging one.
// - DoubleTap: two quick taps on one of the screen's buttons or rows, on a gateway that answers or is slow: the
//   screen ends as after one tap.
// - LeaveWhileWorking: on a slow gateway, a button that starts work (in place, or on the screen it opens), then
//   Back or a completed back swipe 0.5 s later, while the work runs: the screen left to stays, the flow goes on,
//   and what the work answers later moves nothing (no overlay over the screen left to, no further step back).
// - ConfirmTwice: on every screen that asks a question (an action that opens an overlay), the question
//   answered, then within half a second the action again and the same answer (often refused by then: the
//   question's screen may be gone, or the action not live while its work runs), on a gateway that answers or is
//   slow: nothing is left on screen that nothing closes (an overlay with nothing to tap, or a question still up
//   whose answer does not close it: one that outlived the screen that asked).
// - LaunchOver: the host launches another flow over this one (on the flow's first screen and on one screen a
//   step deeper, on a gateway that answers), and the newer flow ends by its Back or by the host's cancel of
//   either flow; then the older flow, back on its screen, is used once (a step to the other of the two screens)
//   and ends by its Back. (Over a screen the older flow presents, the newer flow goes under it, out of the
//   user's reach: the host's cancel ends it instead of its Back.) Each launch's completion comes once, the older flow's after its Back; the older flow is
//   back on the screen it showed, its step lands where it lands without the launch over it, and it reports its
//   analytics. Nothing of the newer flow after its host was told: the gateway's log does not say which launch a
//   call belongs to, so what tells is the newer flow's own: no call of a kind that only it made (none the older
//   flow made before), and no analytics under a path that only it used, once its completion has come.
// - LeaveUnderQuestion: on every screen that asks a question, Back and the back swipe while the question slides
//   in (right after the action) and while it is up (0.5 s later), on a gateway that answers. The question must
//   be sliding in and then up at those moments: they are the moments the CancelAfter cases at 0 s and 0.5 s
//   cancel in. Touches under a question are refused; one that is not must leave nothing that nothing closes.
// - AskerTakenAway: the extender whose details ask "Remove this Meshel" leaves the gateway's topology, and the
//   details' poll that finds it out answers while the question slides in (0 s) or while it is up (0.5 s): the
//   question goes with the screen that asked it.
// Another flow launched while the older flow is still moving, on a gateway that answers unless said; the newer flow
// is always the next of the four (over the device list the extender setup, over the Wi-Fi test the device list):
// - LaunchDuringBack: on every screen with a Back (its Back bar item or back button), the launch right after the
//   Back, while its pop still runs (the case checks that a screen change runs then); on every screen with a back
//   swipe, right after the swipe, completed. A first screen's Back ends the older flow (its completed swipe may
//   end it before the launch: the launches do not overlap then, and the host does not number them).
// - LaunchDuringTeardown: on every screen, each action that presents an overlay and the first that opens a screen
//   (pushed or presented: the teardown waits for presentations alone, so a list's rows, each a push, would add
//   nothing); the host's cancel right after it, while the change runs, and the launch at once. After a push the
//   older flow has ended at the cancel, and the launch meets nothing of it.
// - LaunchOverChange: every change the user confirms (a typed name's Done, an icon chosen, the unpair question's
//   Remove, the Wi-Fi fixes "Switch on WPS", "Use the same settings" and "Show the 2.4 GHz name"; and the controls
//   the crawler does not move: the extender details' brightness slider, whose value rests 1 s before it is sent,
//   and the Harbex details' status light switch), the launch 0 s and 0.2 s after it, and 1 s after it on a slow
//   gateway, which answers the change itself 6 s late: on its way when the newer flow is cancelled.
// - LaunchOverQuestion: every overlay of the golden list up (a question, a loader, a success or error screen),
//   the launch, then each of its answers in turn (a loader's work goes on by itself).
// - LaunchThenOlderWorks: on every other screen, each button that starts work (one that leaves the screen as it
//   is, or opens a loader), pressed after the launch: in a wizard, which stays over the newer flow, while the
//   newer flow runs; on a pushed screen, which the newer flow covers, once the newer flow has ended.
// Each checks: the moment is met; once the launch has settled, the newer flow's first screen is on top and takes
// touches, unless the older flow presents a screen over the host's navigation controller (a wizard, a web page, an
// overlay), which stays on top, over the newer flow's first screen, and takes touches (a loader goes away by
// itself), and nothing of an older flow that has ended stays; the same after the older flow's work started after
// the launch; the newer flow's end is told within 1 s of the host's cancel; the older flow's work
// finishes (no loader or overlay with nothing to tap left; each change call it began from its moment on reaches
// the gateway once, a confirmed change at least once) and its screen, back on top, takes touches and is the one
// the same touch leads to without the launch (the golden list's, or on a slow gateway a run's without the launch;
// not compared where that is an overlay), and it ends by its own Back (up to three, each taken) or else the host's
// cancel; each launch's completion comes once, as "(launch 1) ended" and "(launch 2) ended" where they overlap;
// then the ending's checks below.
// Every case ends with the host's cancel (if the flow has not ended by itself) and checks the ending: the
// host's completion exactly once (also after a second cancel), no request reaching the gateway and no
// analytics report after it, the host's own screen back with nothing of the flow left, and no presentation or
// dismissal refused on the way. Throughout, the flow scope's fallback trap is on: any use of the fallback while
// two launches run (code of a flow that neither entered nor bound its owner's scope) is a violation that names
// the caller.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sweep/SweepScreens.h"

namespace sweep {

enum class Interruption {
    SwipeOnArrival,
    CancelAfter,
    DoubleTap,
    LeaveWhileWorking,
    ConfirmTwice,
    LaunchOver,
    LeaveUnderQuestion,
    AskerTakenAway,
    LaunchDuringBack,
    LaunchDuringTeardown,
    LaunchOverChange,
    LaunchOverQuestion,
    LaunchThenOlderWorks,
};
inline constexpr int kInterruptionKinds = 13;
enum class GatewayMood { Answering, Failing, Slow, Hanging };

const char* interruptionName(Interruption interruption);
const char* moodName(GatewayMood mood);

/// How late a slow gateway answers, and how long a case lets the flow run after its interruption and after its
/// end (long enough for 5 s polling, retries and the 10 s checks).
inline constexpr double kSlowAnswerSeconds = 2.0;
inline constexpr double kRunOnSeconds = 30.0;

struct SweepCase {
    std::size_t screen = 0;  // index in sweepScreens()
    Interruption interruption = Interruption::CancelAfter;
    int action = -1;         // index in the screen's actions (CancelAfter, DoubleTap)
    double wait = 0;         // mock seconds between the action and the cancel, or the tap and the swipe
    GatewayMood mood = GatewayMood::Answering;
    std::string leave;       // LeaveWhileWorking: "Back" (the Back bar item or back button) or "swipe back";
                             // LaunchOver: how the newer flow ends, "back", "cancel newer" or "cancel older"
    std::vector<std::string> answer;  // ConfirmTwice, LeaveUnderQuestion: the commands that answer the question;
                                      // the launches over a moving flow: what is touched in the older flow's
                                      // screen after the launch (a question's answer, a work button)
    std::vector<std::string> touch;   // the launches over a moving flow: what sets the older flow moving before
                                      // the launch (its Back, an action, the touch that confirms a change)
    std::string outcome;              // ... the screen the touch or answer leads to without the launch, "" where
                                      // that says nothing (a loader, an overlay)
    Flow newer = Flow::DeviceList;    // LaunchOver and the launches over a moving flow: the flow launched over it
    std::string scenario;             // the simulated gateway's scenario (the screen's own, but see LaunchOver)
    std::string name;        // "DeviceList_DeviceDetailsHarbex_CancelAfter_Back_0_2s_Slow"
};

void PrintTo(const SweepCase& c, std::ostream* out);

/// Every case of the golden list, in order.
const std::vector<SweepCase>& allSweepCases();
/// The cases this build runs: all of them, or under a sanitizer the fixed share below (SweepBuild.h says which
/// builds are sanitized). With KS_SWEEP_SHARD=I/N in the environment (I from 1 to N), only the I-th of N
/// consecutive runs of them, so that the cases of one screen, which share their reference runs, stay together.
std::vector<SweepCase> sweepCasesForThisBuild();
/// The part `shard` ("I/N") of `cases`; all of them when `shard` is not of that form.
std::vector<SweepCase> shardOf(std::vector<SweepCase> cases, const char* shard);
/// The sanitizers' share, picked by name: one case in kSanitizedShare, and one in kSanitizedFewShare of the
/// interruptions that have few cases (every flow, interruption and mood is among them).
std::vector<SweepCase> sanitizedSweepCases();
inline constexpr std::uint32_t kSanitizedShare = 12;
inline constexpr std::uint32_t kSanitizedFewShare = 4;

struct CaseOutcome {
    std::vector<std::string> violations;  // what went wrong, one line each
    std::string script;                   // what the case did, as a terminal-host script
    std::string transcript;               // the host's transcript
    std::string scenario;                 // the simulated gateway's scenario it ran on
};

CaseOutcome runSweepCase(const SweepCase& c);

/// The host's cancel while a screen change of `kind` ("push", "pop", "swipe", "present", "dismiss", or an
/// "abandoned swipe" sliding back) runs in `flow`: the first action of the golden list that starts one (the
/// launch's own push for "push"), with the
/// ending's checks. `seen` answers the changes that ran when the host cancelled; false when no action of the
/// flow starts such a change. With `twice`, the host cancels a second time at once.
bool runCancelDuringChange(Flow flow, const std::string& kind, bool twice, CaseOutcome& outcome,
                           std::set<std::string>& seen);

/// The host command line and script that replay a case in the terminal host (`kestrune-host ... --script -`),
/// with a note where the case changed the gateway (a slow or failing gateway from a point on).
std::string reproduction(const SweepCase& c, const CaseOutcome& outcome);
std::string reproduction(const std::string& scenario, const CaseOutcome& outcome);

}  // namespace sweep
