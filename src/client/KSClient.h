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
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "client/KSVersionManager.h"
#include "support/KSHostProtocols.h"

namespace kestrune {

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

    void remoteAccessStateChanged(std::int64_t port);
    std::int64_t remoteTunnelPort() const;

    const std::shared_ptr<KSServicesProvider>& services() const { return services_; }
    std::shared_ptr<KSVersionManager> versionManager() const;

private:
    bool supported(bool (KSVersionManager::*flag)() const) const;

    mutable std::recursive_mutex mutex_;  // the client's own lock, around the delegate
    std::weak_ptr<KSClientDelegate> clientDelegate_;
    std::shared_ptr<KSVersionManager> versionManager_;
    const std::shared_ptr<KSServicesProvider> services_;
};

}  // namespace kestrune
