#pragma once
// The end of one launched flow: run once, whichever way the flow ends (its own finishFlow when the user leaves
// it, or the host's cancel), and the host's completion is called exactly once.
//
//   auto teardown = std::make_shared<KSFlowTeardown>(client, scope, launchedOver, navigation, remembered,
//                                                    presentedAtLaunch, completionHandler);
//   services->teardownService()->setTeardownAction([weak = std::weak_ptr(teardown)] { ... ->run(); });
//
// The teardown acts on its own flow's scope (KSFlowScope) and nothing else: another flow left on screen by a
// launch over it keeps its requests, waits, analytics, icons and reachability monitoring, and gets the teardown
// slot back. In order, at once and entered in its scope: tell the flow it ends (kKSFlowWillEndNotification, posted
// with the scope as its object: whatever holds a change the user confirmed but has not sent yet, such as a
// brightness or a name still in its wait, sends it now), reset analytics (the repeated-state filter), end the
// scope's reads (cancelled at once, queued or in flight; from now on neither its reads nor its analytics go
// through), take the launch out of the client (its root coordinator is dropped; the slot holds the teardown of the
// launch this one was made over, if that flow still runs, and is emptied otherwise), and, when no other flow
// runs, clear the icon cache and stop reachability monitoring. Then, once no presentation or dismissal runs over
// the host's screens (the phone refuses a dismissal during another, and its completion never comes), dismiss what
// the flow presented and pop back to the screen the host showed, neither animated, entered in the scope (a push or
// pop still running is finished by that pop). A flow launched while an older flow's screen was presented over the
// host's navigation controller was pushed under it: that screen is the older flow's and stays, and the pop goes
// back to the top of the stack under it. The screen that pop brings back is the older flow's: what it does as it
// appears again (its analytics, a read it starts) happens in the older flow's scope, not in the ending one. Then, once the scope's changes on their way have answered (at once
// when none is), close the scope (nothing of it reaches the gateway any more) and tell the host.
//
// A second run() does nothing: a late finishFlow (the completion of a Back pop the teardown's own pop
// finished) or a second cancel cannot end the flow twice.
//
// Traps: the waits of a running teardown hold it weakly (a running screen change holds its wait until it ends,
// and must not hold the flow with it): the client keeps a teardown alive from run() until it has told the host.
#include <cstdint>
#include <functional>
#include <memory>

#include "client/KSClient.h"

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

namespace kestrune {

class KSFlowScope;

class KSFlowTeardown : public std::enable_shared_from_this<KSFlowTeardown> {
public:
    /// `scope`: the flow's scope, made at its launch. `launchedOver`: the scope of the flow that ran when it was
    /// launched, if any. `remembered`: the screen to pop back to. `presentedAtLaunch`: what the navigation
    /// controller presented when the flow was launched (an older flow's screen), if anything.
    KSFlowTeardown(std::weak_ptr<KSClient> client, std::shared_ptr<KSFlowScope> scope,
                   std::weak_ptr<KSFlowScope> launchedOver,
                   std::weak_ptr<platform::NavigationController> navigation,
                   std::weak_ptr<platform::ViewController> remembered,
                   std::weak_ptr<platform::ViewController> presentedAtLaunch, std::function<void()> completionHandler);

    void run();

private:
    void stopTheFlow(KSClient& client);
    void leaveTheScreens();
    void dismissAndPop();
    void closeTheFlow();
    void tellTheHost();

    const std::weak_ptr<KSClient> client_;
    const std::shared_ptr<KSFlowScope> scope_;
    const std::weak_ptr<KSFlowScope> launchedOver_;
    const std::weak_ptr<platform::NavigationController> navigation_;
    const std::weak_ptr<platform::ViewController> remembered_;
    const std::weak_ptr<platform::ViewController> presentedAtLaunch_;
    std::function<void()> completionHandler_;
    bool started_ = false;
};

}  // namespace kestrune
