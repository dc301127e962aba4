#include "client/KSClient.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "client/KSFlowTeardown.h"
#include "gateway/KSFlowScope.h"
#include "flows/booster/KSHXMainCoordinator.h"
#include "flows/device_list/KSDLLandingViewCoordinator.h"
#include "flows/extender_setup/KSMZSetupLandingViewCoordinator.h"
#include "flows/wifi_test/KSWTMainViewCoordinator.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Image.h"
#include "services/KSDeviceIconsCache.h"
#include "services/KSMeshelInfoProvider.h"
#include "services/booster/KSHXConfigurationChecker.h"
#include "platform/ui/NavigationController.h"
#include "ui/KSAppearance.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenterFactory.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "support/KSResources.h"

namespace kestrune {

std::shared_ptr<KSClient> KSClient::sharedInstance() {
    static std::once_flag once;
    static std::shared_ptr<KSClient>* instance = nullptr;
    std::call_once(once, [] { instance = new std::shared_ptr<KSClient>(std::make_shared<KSClient>()); });
    return *instance;
}

std::optional<std::string> KSClient::frameworkVersion() {
    return KSFrameworkBundle().objectForInfoDictionaryKey("KSFrameworkVersion");
}

KSClient::KSClient() : services_(std::make_shared<KSServicesProvider>()) {
    // What a flow reports reaches the host while its scope is open, not once it has begun to end; with no scope at
    // all (before any launch) reports go through.
    KSAnalytics::sharedInstance()->setReportGate([](const KSCallSite& reporter) {
        auto scope = KSFlowScope::current(reporter);
        return !scope || scope->isOpen();
    });
}

void KSClient::updateGatewayCredentialsWithUserName(const std::optional<std::string>& userName,
                                                    const std::optional<std::string>& password,
                                                    std::uint64_t gatewayType,
                                                    const std::optional<std::string>& gatewayVersion) {
    auto connector = services_->gatewayConnector();
    connector->storeCredentialsWithUserName(userName, password);
    connector->storeGatewayType(gatewayType);
    KSLogDebug("Gateway version is %@", gatewayVersion);
    auto manager = std::make_shared<KSVersionManager>(gatewayType, gatewayVersion);
    {
        std::lock_guard lock(mutex_);
        versionManager_ = manager;
    }
    const bool smartPairing = manager->meshelSmartPairingSupported();
    KSLogDebug(smartPairing ? "Enabling smart pairing support" : "Disabling smart pairing support");
    services_->updateParameters({{kKSUseInteractivePairingKey, smartPairing}});
    const bool ledStatus = manager->harbexLEDStatusSupported();
    KSLogDebug(ledStatus ? "Enabling set Harbex LED status support" : "Disabling set Harbex LED status support");
    services_->updateParameters({{kKSUseHarbexLEDStatusKey, ledStatus}});
}

std::shared_ptr<KSClientDelegate> KSClient::clientDelegate() const {
    std::lock_guard lock(mutex_);
    return clientDelegate_.lock();
}

void KSClient::setClientDelegate(const std::shared_ptr<KSClientDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    clientDelegate_ = delegate;
    auto iconsCache = services_->deviceIconsCache();
    if (delegate && delegate->respondsToIconForDeviceType()) {
        std::weak_ptr<KSClientDelegate> weakDelegate = delegate;
        iconsCache->setIconForTopologyNode([weakDelegate](const std::string& deviceType) {
            auto host = weakDelegate.lock();
            std::shared_ptr<platform::Image> icon = host ? host->iconForDeviceType(deviceType) : nullptr;
            KSLogDebug("Icon provider returned %@ for device type '%@'",
                       icon ? icon->describe() : std::string("(null)"), deviceType);
            return icon;
        });
    } else {
        iconsCache->setIconForTopologyNode(nullptr);
    }
    services_->gatewayConnector()->setClientDelegate(delegate);
}

std::shared_ptr<KSClientListener> KSClient::clientListener() const {
    return KSAnalytics::sharedInstance()->clientListener();
}

void KSClient::setClientListener(const std::shared_ptr<KSClientListener>& listener) {
    KSAnalytics::configureWithClientListener(listener);
}

std::shared_ptr<KSClientLogger> KSClient::clientLogger() const { return KSLogger::sharedInstance()->clientLogger(); }

void KSClient::setClientLogger(const std::shared_ptr<KSClientLogger>& logger) {
    KSLogger::sharedInstance()->setClientLogger(logger);
}

std::shared_ptr<KSVersionManager> KSClient::versionManager() const {
    std::lock_guard lock(mutex_);
    return versionManager_;
}

bool KSClient::supported(bool (KSVersionManager::*flag)() const) const {
    auto manager = versionManager();
    if (!manager) {
        KSLogDebug("Not supported, version manager is not initialized");
        return false;
    }
    return ((*manager).*flag)();
}

bool KSClient::wlanSetupSupported() const { return supported(&KSVersionManager::wlanSetupSupported); }
bool KSClient::boosterSetupSupported() const { return supported(&KSVersionManager::boosterSetupSupported); }
bool KSClient::deviceListFlowSupported() const { return supported(&KSVersionManager::deviceListFlowSupported); }
bool KSClient::wlanTestFlowSupported() const { return supported(&KSVersionManager::wlanTestFlowSupported); }

namespace {

// Per flow: the launch call and its log line, the cancel call and its log line, whether a launch resets the
// session. The lines name the public call they belong to.
struct FlowTexts {
    const char* launchFunction;
    const char* launch;
    const char* cancelFunction;
    const char* cancel;
    bool resetsSession;
};

FlowTexts textsFor(KSClientFlow flow) {
    switch (flow) {
        case KSClientFlow::WLANSetup:
            return {"KSClient::launchWLANSetupWithNavigationController", "Launching WLAN setup wizard %@",
                    "KSClient::cancelWLANSetup", "Cancelling WLAN setup wizard", true};
        case KSClientFlow::BoosterSetup:
            return {"KSClient::launchBoosterSetupWithNavigationController", "Launching Booster setup wizard %@",
                    "KSClient::cancelBoosterSetup", "Cancelling Skyrel setup wizard", false};
        case KSClientFlow::DeviceList:
            return {"KSClient::launchDeviceListFlowWithNavigationController", "Launching Device List flow %@",
                    "KSClient::cancelDeviceListFlow", "Cancelling Device List flow", true};
        case KSClientFlow::WLANTest:
            return {"KSClient::launchWLANTestFlowWithNavigationController", "Launching WLAN-Test flow %@",
                    "KSClient::cancelWLANTestFlow", "Cancelling WLAN-Test flow", false};
    }
    return {"", "", "", "", false};
}

void logAs(const char* function, const std::string& text) {
    auto logger = KSLogger::sharedInstance();
    if (logger->wantsLevel(KSLogLevelDebug)) logger->logWithLevel(KSLogLevelDebug, function, text);
}

}  // namespace

std::shared_ptr<KSCoordinator> KSClient::rootCoordinator(KSClientFlow flow) const {
    std::lock_guard lock(mutex_);
    for (auto it = launches_.rbegin(); it != launches_.rend(); ++it)
        if (it->flow == flow) return it->coordinator;
    return nullptr;
}

void KSClient::launchFlow(KSClientFlow flow, const std::shared_ptr<platform::NavigationController>& navigationController,
                          std::function<void()> completionHandler, const KSFlowRootFactory& makeRoot) {
    const FlowTexts texts = textsFor(flow);
    logAs(texts.launchFunction, KSFormat(texts.launch, frameworkVersion()));
    auto scope = KSFlowScope::launch();
    KSFlowScope::Entered entered(scope);  // what the root makes and starts belongs to this launch
    if (texts.resetsSession) services_->session()->reset();
    services_->gatewayConnector()->startWLANMonitoring();
    // The screen the flow ends back on: the one the host shows, or, while an older flow's screen is presented over
    // the host's navigation controller (this flow's screens go under it), the top of the stack under it.
    std::shared_ptr<platform::ViewController> presentedAtLaunch =
        navigationController ? navigationController->presentedViewController() : nullptr;
    std::shared_ptr<platform::ViewController> remembered =
        !navigationController ? nullptr
        : presentedAtLaunch   ? navigationController->topViewController()
                              : navigationController->visibleViewController();
    // The launch's presenter: every screen it pushes carries the launch, and it shows and hides those only.
    auto presenter = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(navigationController);
    presenter->setFlowScope(scope);
    std::weak_ptr<KSClient> weakClient = weak_from_this();
    auto teardown = std::make_shared<KSFlowTeardown>(weakClient, scope, navigationController, remembered,
                                                     std::move(completionHandler));
    KSFlowRoot root = makeRoot ? makeRoot(presenter, services_) : KSFlowRoot{};
    // The root's finishFlow ends this launch, whenever it comes (a Back whose pop ends after a newer launch began
    // included), and nothing else: not the launch in the slot. A second one (the completion of a Back pop the
    // teardown's own change finished) does nothing.
    std::weak_ptr<KSFlowTeardown> weakTeardown = teardown;
    if (root.setFinishFlow) root.setFinishFlow([weakTeardown] {
        if (auto teardown = weakTeardown.lock()) teardown->run();
    });
    {
        std::lock_guard lock(mutex_);
        // A flow launched over a running one takes the slot; the older launch stays, with its root coordinator,
        // until the newer one has ended.
        launches_.push_back({flow, root.coordinator, scope, teardown});
        newestScope_ = scope;
    }
    fillSlot(teardown);

    if (root.coordinator) root.coordinator->start();
    if (navigationController) KSAppearance::setupNavigationBarAppearance(navigationController->navigationBar());
}

void KSClient::fillSlot(const std::shared_ptr<KSFlowTeardown>& teardown) {
    if (!teardown) return services_->teardownService()->setTeardownAction(nullptr);
    std::weak_ptr<KSFlowTeardown> weakTeardown = teardown;
    services_->teardownService()->setTeardownAction([weakTeardown] {
        if (auto teardown = weakTeardown.lock()) teardown->run();
    });
}

bool KSClient::takeOutOfSlot(const KSFlowTeardown* teardown) {
    RunningLaunch dropped;  // released outside the lock
    std::shared_ptr<KSFlowTeardown> newest;
    bool running = false;
    {
        std::lock_guard lock(mutex_);
        auto found = std::find_if(launches_.begin(), launches_.end(),
                                  [teardown](const RunningLaunch& launch) { return launch.teardown.get() == teardown; });
        if (found == launches_.end()) return !launches_.empty();
        const bool wasNewest = std::next(found) == launches_.end();
        dropped = std::move(*found);
        launches_.erase(found);
        running = !launches_.empty();
        if (!wasNewest) return running;  // a newer launch keeps the slot
        if (running) newest = launches_.back().teardown;
    }
    // The slot goes back to the flow the ended one was launched over, which is on screen again: its own Back or
    // the host's cancel ends it, and its host hears of that end.
    fillSlot(newest);
    return running;
}

void KSClient::keepEnding(const std::shared_ptr<KSFlowTeardown>& teardown) {
    std::lock_guard lock(mutex_);
    ending_.push_back(teardown);
}

void KSClient::endedTeardown(const KSFlowTeardown* teardown) {
    std::shared_ptr<KSFlowTeardown> done;  // released outside the lock
    std::lock_guard lock(mutex_);
    for (auto it = ending_.begin(); it != ending_.end(); ++it) {
        if (it->get() != teardown) continue;
        done = std::move(*it);
        ending_.erase(it);
        break;
    }
}

void KSClient::runTeardown() {
    auto teardown = services_->teardownService()->teardownAction();
    if (teardown) teardown();
}

void KSClient::cancelFlow(KSClientFlow flow) {
    const FlowTexts texts = textsFor(flow);
    logAs(texts.cancelFunction, texts.cancel);
    runTeardown();
}

void KSClient::cancelWLANSetup() { cancelFlow(KSClientFlow::WLANSetup); }
void KSClient::cancelBoosterSetup() { cancelFlow(KSClientFlow::BoosterSetup); }
void KSClient::cancelDeviceListFlow() { cancelFlow(KSClientFlow::DeviceList); }

void KSClient::launchDeviceListFlowWithNavigationController(
    const std::shared_ptr<platform::NavigationController>& navigationController, std::function<void()> completionHandler) {
    launchFlow(KSClientFlow::DeviceList, navigationController, std::move(completionHandler),
               [](std::shared_ptr<KSViewPresenterProtocol> presenter, std::shared_ptr<KSServicesProvider> services) {
                   auto root = std::make_shared<KSDLLandingViewCoordinator>(std::move(presenter), std::move(services));
                   std::weak_ptr<KSDLLandingViewCoordinator> weak = root;
                   return KSFlowRoot{root, [weak](std::function<void()> finish) {
                                         if (auto landing = weak.lock()) landing->finishFlow = std::move(finish);
                                     }};
               });
}
void KSClient::launchWLANSetupWithNavigationController(
    const std::shared_ptr<platform::NavigationController>& navigationController, std::function<void()> completionHandler) {
    launchFlow(KSClientFlow::WLANSetup, navigationController, std::move(completionHandler),
               [](std::shared_ptr<KSViewPresenterProtocol> presenter, std::shared_ptr<KSServicesProvider> services) {
                   auto root =
                       std::make_shared<KSMZSetupLandingViewCoordinator>(std::move(presenter), std::move(services));
                   std::weak_ptr<KSMZSetupLandingViewCoordinator> weak = root;
                   return KSFlowRoot{root, [weak](std::function<void()> finish) {
                                         auto landing = weak.lock();
                                         if (!landing) return;
                                         landing->finishFlow = [finish](std::uint64_t) {
                                             if (finish) finish();
                                         };
                                     }};
               });
}

void KSClient::launchWLANTestFlowWithNavigationController(
    const std::shared_ptr<platform::NavigationController>& navigationController, std::function<void()> completionHandler) {
    launchFlow(KSClientFlow::WLANTest, navigationController, std::move(completionHandler),
               [](std::shared_ptr<KSViewPresenterProtocol> presenter, std::shared_ptr<KSServicesProvider> services) {
                   auto root = std::make_shared<KSWTMainViewCoordinator>(std::move(presenter), std::move(services));
                   std::weak_ptr<KSWTMainViewCoordinator> weak = root;
                   return KSFlowRoot{root, [weak](std::function<void()> finish) {
                                         if (auto main = weak.lock()) main->finishFlow = std::move(finish);
                                     }};
               });
}
void KSClient::cancelWLANTestFlow() { cancelFlow(KSClientFlow::WLANTest); }

void KSClient::launchBoosterSetupWithNavigationController(
    const std::shared_ptr<platform::NavigationController>& navigationController, std::function<void()> completionHandler) {
    launchFlow(KSClientFlow::BoosterSetup, navigationController, std::move(completionHandler),
               [](std::shared_ptr<KSViewPresenterProtocol> presenter, std::shared_ptr<KSServicesProvider> services) {
                   auto root = std::make_shared<KSHXMainCoordinator>(std::move(presenter), std::move(services));
                   std::weak_ptr<KSHXMainCoordinator> weak = root;
                   return KSFlowRoot{root, [weak](std::function<void()> finish) {
                                         if (auto main = weak.lock())
                                             main->finishFlow = [finish](std::uint64_t) { finish(); };
                                     }};
               });
}

void KSClient::checkBoosterStatusWithCompletion(std::function<void(std::int64_t)> completion) {
    KSFlowScope::Entered noFlow(nullptr);  // the host's own question: no flow's end touches it
    auto shared = std::make_shared<std::function<void(std::int64_t)>>(std::move(completion));
    // The token is dropped: the check runs to its end.
    services_->boosterStatusQueryChecker()->checkForIssuesWithSuccessHandler(
        [shared](std::int64_t status) {
            if (*shared) (*shared)(status);
        },
        [shared](KSUILayerError error) {
            KSLogDebug("Booster status check failed: %@", stringFromKSUILayerError(error));
            if (*shared) (*shared)(KSHXBoosterStatusUnknown);
        });
}

void KSClient::checkMeshelInfoWithCompletionHandler(
    std::function<void(const std::vector<KSMeshelInfo>&)> completionHandler) {
    KSFlowScope::Entered noFlow(nullptr);  // the host's own question: no flow's end touches it
    services_->meshelInfoProvider()->requestInfoWithCompletionHandler(std::move(completionHandler));
}

void KSClient::remoteAccessStateChanged(std::int64_t port) {
    KSLogDebug("Remote access state changed to port %ld", port);
    services_->gatewayConnector()->setRemoteTunnelPort(port);
}

std::int64_t KSClient::remoteTunnelPort() const { return services_->gatewayConnector()->remoteTunnelPort(); }

}  // namespace kestrune
