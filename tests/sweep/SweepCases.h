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
// Every case ends with the host's cancel (if the flow has not ended by itself) and checks the ending: the
// host's completion exactly once (also after a second cancel), no request reaching the gateway and no
// analytics report after it, the host's own screen back with nothing of the flow left, and no presentation or
// dismissal refused on the way.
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
};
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
    std::vector<std::string> answer;  // ConfirmTwice, LeaveUnderQuestion: the commands that answer the question
    Flow newer = Flow::DeviceList;    // LaunchOver: the flow launched over this one
    std::string scenario;             // the simulated gateway's scenario (the screen's own, but see LaunchOver)
    std::string name;        // "DeviceList_DeviceDetailsHarbex_CancelAfter_Back_0_2s_Slow"
};

void PrintTo(const SweepCase& c, std::ostream* out);

/// Every case of the golden list, in order.
const std::vector<SweepCase>& allSweepCases();
/// The cases this build runs: all of them, or under a sanitizer the fixed share below (SweepBuild.h says which
/// builds are sanitized).
std::vector<SweepCase> sweepCasesForThisBuild();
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
