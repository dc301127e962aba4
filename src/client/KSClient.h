#pragma once
// The only door of the framework. The host takes the singleton, hands over its delegate, analytics listener
// and logger (held weakly), gives the gateway credentials with the gateway model and firmware version, asks
// which flows the gateway supports, and launches a flow on its own navigation controller.
//
//   auto client = KSClient::sharedInstance();
//   client->setClientLogger(logger);                       // keep `logger` alive yourself
//   client->updateGatewayCredentialsWithUserName("admin", "secret", KSGatewayTypeHarbexOrion, "10.01.14");
//   if (client->deviceListFlowSupported()) ...
//
// Every call is made on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/KSMeshelInfo.h"
#include "client/KSServicesProvider.h"
#include "client/KSVersionManager.h"
#include "support/KSHostProtocols.h"

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

namespace kestrune {

class KSCoordinator;
class KSFlowScope;
class KSFlowTeardown;
class KSViewPresenterProtocol;

/// The four flows the host can launch; they share one teardown slot.
enum class KSClientFlow { WLANSetup, BoosterSetup, DeviceList, WLANTest };

/// The root coordinator of a launched flow, and how to hand it its finishFlow callback (whatever the
/// callback's argument, the client ignores it).
struct KSFlowRoot {
    std::shared_ptr<KSCoordinator> coordinator;
    std::function<void(std::function<void()> finishFlow)> setFinishFlow;
};
using KSFlowRootFactory = std::function<KSFlowRoot(std::shared_ptr<KSViewPresenterProtocol> presenter,
                                                   std::shared_ptr<KSServicesProvider> services)>;

class KSClient : public std::enable_shared_from_this<KSClient> {
public:
    static std::shared_ptr<KSClient> sharedInstance();
    /// "KSFrameworkVersion" of the framework's information dictionary, or null.
    static std::optional<std::string> frameworkVersion();

    /// A client of its own (the host uses sharedInstance; tests make fresh ones).
    KSClient();

    void updateGatewayCredentialsWithUserName(const std::optional<std::string>& userName,
                                              const std::optional<std::string>& password, std::uint64_t gatewayType,
                                              const std::optional<std::string>& gatewayVersion);

    std::shared_ptr<KSClientDelegate> clientDelegate() const;
    void setClientDelegate(const std::shared_ptr<KSClientDelegate>& delegate);
    std::shared_ptr<KSClientListener> clientListener() const;
    void setClientListener(const std::shared_ptr<KSClientListener>& listener);
    std::shared_ptr<KSClientLogger> clientLogger() const;
    void setClientLogger(const std::shared_ptr<KSClientLogger>& logger);

    bool wlanSetupSupported() const;
    bool boosterSetupSupported() const;
    bool deviceListFlowSupported() const;
    bool wlanTestFlowSupported() const;

    /// The paired extenders with their link quality, on the main thread (an empty list when the gateway
    /// cannot be read).
    void checkMeshelInfoWithCompletionHandler(std::function<void(const std::vector<KSMeshelInfo>&)> completionHandler);

    /// Pushes the device list on the host's navigation controller; `completionHandler` runs once, after the
    /// flow has been torn down (back, swipe back or a cancel).
    void launchDeviceListFlowWithNavigationController(
        const std::shared_ptr<platform::NavigationController>& navigationController,
        std::function<void()> completionHandler);

    /// Pushes the extender setup landing on the host's navigation controller; `completionHandler` runs once,
    /// after the flow has been torn down (back, swipe back or a cancel).
    void launchWLANSetupWithNavigationController(
        const std::shared_ptr<platform::NavigationController>& navigationController,
        std::function<void()> completionHandler);
    /// Pushes the booster flow on the host's navigation controller; `completionHandler` runs once, after the
    /// flow has been torn down (back, swipe back or a cancel).
    void launchBoosterSetupWithNavigationController(
        const std::shared_ptr<platform::NavigationController>& navigationController,
        std::function<void()> completionHandler);
    /// The booster status (KSHXBoosterStatus, 1 to 8) on the main thread, or 0 when the gateway cannot be read.
    void checkBoosterStatusWithCompletion(std::function<void(std::int64_t status)> completion);
    /// Pushes the Wi-Fi test on the host's navigation controller; `completionHandler` runs once, after the flow
    /// has been torn down (back, swipe back or a cancel).
    void launchWLANTestFlowWithNavigationController(
        const std::shared_ptr<platform::NavigationController>& navigationController,
        std::function<void()> completionHandler);

    /// Each cancel logs its line, then runs whatever teardown is in the one slot (any flow's): the teardown of the
    /// newest running launch, whichever flow it is. A flow launched over another ends that way; the older flow,
    /// back on screen, keeps working (its scope stays open), and its own teardown is in the slot again: its Back
    /// or the host's cancel ends it, and the host hears of its end once.
    void cancelWLANSetup();
    void cancelBoosterSetup();
    void cancelDeviceListFlow();
    void cancelWLANTestFlow();

    void remoteAccessStateChanged(std::int64_t port);
    std::int64_t remoteTunnelPort() const;

    const std::shared_ptr<KSServicesProvider>& services() const { return services_; }
    std::shared_ptr<KSVersionManager> versionManager() const;
    /// The root coordinator of a running flow, or null.
    std::shared_ptr<KSCoordinator> rootCoordinator(KSClientFlow flow) const;

    /// The launch steps every flow shares: log, a new flow scope (KSFlowScope::launch), session reset (extender
    /// setup and device list: a run of the launch's own), Wi-Fi monitoring, remember the visible screen, a push
    /// presenter on the host's navigation controller that carries the launch (each screen it pushes belongs to
    /// it), the root coordinator from `makeRoot`, its finishFlow (this launch's teardown, whenever it comes), the
    /// teardown in the slot, start, the navigation bar's look. The root coordinator is made and started entered
    /// in the new scope. The public launch calls use it with their flow's root coordinator.
    void launchFlow(KSClientFlow flow, const std::shared_ptr<platform::NavigationController>& navigationController,
                    std::function<void()> completionHandler, const KSFlowRootFactory& makeRoot);

private:
    friend class KSFlowTeardown;
    /// Drops the launch of `teardown` (its root coordinator among it); the slot then holds the teardown of the
    /// newest launch still running, or nothing. Answers whether a launch is still running.
    bool takeOutOfSlot(const KSFlowTeardown* teardown);
    /// Keeps an ending teardown alive until it has told the host (its waits hold it weakly).
    void keepEnding(const std::shared_ptr<KSFlowTeardown>& teardown);
    void endedTeardown(const KSFlowTeardown* teardown);
    void cancelFlow(KSClientFlow flow);
    void runTeardown();
    bool supported(bool (KSVersionManager::*flag)() const) const;

    mutable std::recursive_mutex mutex_;  // the client's own lock, around the delegate
    std::weak_ptr<KSClientDelegate> clientDelegate_;
    std::shared_ptr<KSVersionManager> versionManager_;
    /// One launch whose flow runs: its root coordinator, scope and teardown. The slot runs the newest one's
    /// teardown; the flow's root coordinator (rootCoordinator) is that of the newest launch of the flow.
    struct RunningLaunch {
        KSClientFlow flow;
        std::shared_ptr<KSCoordinator> coordinator;
        std::shared_ptr<KSFlowScope> scope;
        std::shared_ptr<KSFlowTeardown> teardown;
    };
    void fillSlot(const std::shared_ptr<KSFlowTeardown>& teardown);
    std::vector<RunningLaunch> launches_;  // oldest first
    std::vector<std::shared_ptr<KSFlowTeardown>> ending_;  // run, and not done telling the host
    std::shared_ptr<KSFlowScope> newestScope_;  // the last launch's, kept so that its end refuses what comes late
    const std::shared_ptr<KSServicesProvider> services_;
};

}  // namespace kestrune
