#pragma once
// The end of one launched flow: run once, whichever way the flow ends (its own finishFlow when the user leaves
// it, or the host's cancel), and the host's completion is called exactly once.
//
//   auto teardown = std::make_shared<KSFlowTeardown>(client, scope, navigation, remembered,
//                                                    completionHandler);
//   root->finishFlow = [weak = std::weak_ptr(teardown)] { ... ->run(); };           // the launch's own end
//   services->teardownService()->setTeardownAction([weak = std::weak_ptr(teardown)] { ... ->run(); });
//
// The teardown acts on its own flow's scope (KSFlowScope) and screens, and nothing else: another flow, launched
// before or after it and still running, keeps its screens, requests, waits, analytics, icons and reachability
// monitoring, and the slot holds the teardown of the newest launch still running. In order, at once and entered in
// its scope: tell the flow it ends (KSFlowScope::announceWillEnd: whatever holds a change the user confirmed but has
// not sent yet, such as a brightness or a name still in its wait, sends it now), reset analytics (the
// repeated-state filter), end the scope's reads (cancelled at once, queued or in flight; from now on neither its
// reads nor its analytics go through), take the launch out of the client (its root coordinator is dropped), and,
// when no other flow runs, clear the icon cache and stop reachability monitoring. Then, once no presentation or
// dismissal runs over the host's screens (the phone refuses a dismissal during another, and its completion never
// comes), take the flow's screens away, neither animated: a screen presented over the host's navigation controller
// is dismissed when it is this flow's (one of another launch, or of none, the host's own, stays up), and the stack
// loses this flow's screens, and every other screen above the one the host showed at the launch except those of
// other launches still running. Screens the change brings back appear in their own flows (the toolkit delivers
// their calls through their owner). Then, once the scope's changes on their way have answered (at once when none
// is), close the scope (nothing of it reaches the gateway any more) and tell the host.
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
    /// `scope`: the flow's scope, made at its launch. `remembered`: the screen the host showed at the launch (the
    /// top of the stack under what was presented). What the navigation controller presented at the launch stays:
    /// it is not this flow's, whether another launch's or the host's.
    KSFlowTeardown(std::weak_ptr<KSClient> client, std::shared_ptr<KSFlowScope> scope,
                   std::weak_ptr<platform::NavigationController> navigation,
                   std::weak_ptr<platform::ViewController> remembered, std::function<void()> completionHandler);

    void run();

private:
    void stopTheFlow(KSClient& client);
    void leaveTheScreens();
    void dismissAndPop();
    void leaveTheStack();
    bool isThisFlows(const std::shared_ptr<platform::ViewController>& presented) const;
    void closeTheFlow();
    void tellTheHost();

    const std::weak_ptr<KSClient> client_;
    const std::shared_ptr<KSFlowScope> scope_;
    const std::weak_ptr<platform::NavigationController> navigation_;
    const std::weak_ptr<platform::ViewController> remembered_;
    std::function<void()> completionHandler_;
    bool started_ = false;
};

}  // namespace kestrune
