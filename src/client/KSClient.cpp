#include "client/KSClient.h"

#include "platform/foundation/Bundle.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"

namespace kestrune {

std::shared_ptr<KSClient> KSClient::sharedInstance() {
    static std::once_flag once;
    static std::shared_ptr<KSClient>* instance = nullptr;
    std::call_once(once, [] { instance = new std::shared_ptr<KSClient>(std::make_shared<KSClient>()); });
    return *instance;
}

std::optional<std::string> KSClient::frameworkVersion() {
    return platform::Bundle::framework().objectForInfoDictionaryKey("KSFrameworkVersion");
}

KSClient::KSClient() : services_(std::make_shared<KSServicesProvider>()) {}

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

void KSClient::remoteAccessStateChanged(std::int64_t port) {
    KSLogDebug("Remote access state changed to port %ld", port);
    services_->gatewayConnector()->setRemoteTunnelPort(port);
}

std::int64_t KSClient::remoteTunnelPort() const { return services_->gatewayConnector()->remoteTunnelPort(); }

}  // namespace kestrune
