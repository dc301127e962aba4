#pragma once
// The end of one launched flow: run once, whichever way the flow ends (its own finishFlow when the user leaves
// it, or the host's cancel), and the host's completion is called exactly once.
//
//   auto teardown = std::make_shared<KSFlowTeardown>(client, KSClientFlow::DeviceList, navigation, remembered,
//                                                    completionHandler);
//   services->teardownService()->setTeardownAction([teardown] { teardown->run(); });
//
// In order, at once: tell the flow it ends (kKSFlowWillEndNotification: a change the user made just before, such
// as a brightness still in its wait, is sent now), reset analytics (nothing the flow reports afterwards reaches
// the host), clear the icon cache, stop reachability monitoring, end the flow's gateway reads (cancelled, and none
// goes out afterwards), and take the flow out of its slot (the root coordinator is dropped, the teardown slot
// emptied). Then, once no presentation or dismissal runs over the host's screens (the phone refuses a dismissal
// during another, and its completion never comes), dismiss what the flow presented and pop back to the screen the
// host showed, neither animated (a push or pop still running is finished by that pop). Then refuse every further
// flow request and, once the changes already on their way have answered, tell the host: nothing reaches the
// gateway after the host is told.
//
// A second run() does nothing: a late finishFlow (the completion of a Back pop the teardown's own pop
// finished) or a second cancel cannot end the flow twice.
#include <cstdint>
#include <functional>
#include <memory>

#include "client/KSClient.h"

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

namespace kestrune {

class KSFlowTeardown : public std::enable_shared_from_this<KSFlowTeardown> {
public:
    /// `requests`: the flow's generation of gateway requests (KSGatewayConnector::openFlowRequests).
    KSFlowTeardown(std::weak_ptr<KSClient> client, KSClientFlow flow, std::uint64_t requests,
                   std::weak_ptr<platform::NavigationController> navigation,
                   std::weak_ptr<platform::ViewController> remembered, std::function<void()> completionHandler);

    void run();

private:
    void stopTheFlow(KSClient& client);
    void leaveTheScreens();
    void closeTheFlow();
    void tellTheHost();

    const std::weak_ptr<KSClient> client_;
    const KSClientFlow flow_;
    const std::uint64_t requests_;
    const std::weak_ptr<platform::NavigationController> navigation_;
    const std::weak_ptr<platform::ViewController> remembered_;
    std::function<void()> completionHandler_;
    bool started_ = false;
};

}  // namespace kestrune
