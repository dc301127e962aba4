#pragma once
// The one object through which every gateway call passes. It holds what a call needs besides its own URL and
// body: the gateway host, the credentials, the gateway model, the login context (context id and cookie, in
// memory only), the HTTP time-out, the serial request queue (one gateway call at a time for the whole
// framework), the URL session and HTTP sender, the URL formatter, the remote tunnel port and whether the
// gateway is reachable over Wi-Fi.
//
//   auto connector = KSGatewayConnector::make();
//   connector->storeCredentialsWithUserName("admin", "secret");
//   request->performRequestWithCompletion(...);   // requests log in through the connector when needed
//
// Which flow a request belongs to, and what the end of a flow does to it, is the business of KSFlowScope.
//
// Traps: secrets (password, context id, cookie value) are registered with the logger, which masks them in every
// line; the login answer arrives on the URL session's queue, success reaches the caller 0.5 s later on the main
// queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/URLRequest.h"
#include "support/KSHostProtocols.h"

namespace platform {
class URLSession;
}

namespace kestrune {

class KSClientDelegate;
class KSHTTPRequestSender;
class KSReachabilityMonitor;
class KSURLFormatter;

inline constexpr const char* kKSGatewayContentType = "application/x-sah-ws-4-call+json; charset=UTF-8";

class KSGatewayConnector : public std::enable_shared_from_this<KSGatewayConnector> {
public:
    /// A connector with its own session made on first use, or with the given one.
    static std::shared_ptr<KSGatewayConnector> make(std::shared_ptr<platform::URLSession> session = nullptr);
    ~KSGatewayConnector();

    bool gatewayReachableByWLAN() const { return gatewayReachableByWLAN_.load(); }
    std::uint64_t gatewayType() const { return gatewayType_.load(); }
    platform::OperationQueue& requestQueue() { return requestQueue_; }
    std::string hostname() const;
    std::optional<std::string> username() const;
    std::optional<std::string> password() const;
    std::optional<std::string> contextID() const;
    std::optional<std::string> cookie() const;
    double timeoutSeconds() const { return timeoutSeconds_; }
    std::shared_ptr<KSReachabilityMonitor> reachabilityMonitor() const;
    /// The model's display name from the strings table.
    std::string gatewayName() const;
    std::shared_ptr<KSURLFormatter> urlFormatter() const { return urlFormatter_; }
    std::int64_t remoteTunnelPort() const { return remoteTunnelPort_.load(); }
    void setRemoteTunnelPort(std::int64_t port) { remoteTunnelPort_ = port; }
    std::shared_ptr<KSClientDelegate> clientDelegate() const;
    void setClientDelegate(const std::shared_ptr<KSClientDelegate>& delegate);

    std::shared_ptr<platform::URLSession> urlSession();
    std::shared_ptr<KSHTTPRequestSender> requestSender();

    void storeCredentialsWithUserName(const std::optional<std::string>& username,
                                      const std::optional<std::string>& password);
    void storeGatewayType(std::uint64_t type);
    void resetContext();
    bool contextAvailable() const;
    /// Logs in; the completion receives true once a context is stored (0.5 s later, on the main queue), false
    /// when the login failed. A call made while a login is in flight joins it instead of starting a second one
    /// beside it: one context at a time, the one the gateway knows.
    void updateContextWithCompletion(std::function<void(bool)> completion);
    /// Adds the context headers; false (and nothing set) without a request or a context.
    bool configureHeadersForRequest(platform::URLRequest* request) const;
    void addRequestOperation(std::shared_ptr<platform::Operation> operation);

    /// Asks the host delegate whether a remote tunnel is active; the completion runs on the main queue.
    void checkRemoteTunnelActiveWithCompletion(std::function<void(bool)> completion);

    void startWLANMonitoring();
    void stopWLANMonitoring();
    void reachabilityCallback();

    static std::string httpUserAgent();
    static std::string debugStringFromKSGatewayType(std::uint64_t type);
    static std::string stringFromKSRemoteConnectivityState(std::uint64_t state);

    /// Test hook: the connector's idea of reachability, as the monitor's callback would set it.
    void setGatewayReachableByWLAN(bool value) { gatewayReachableByWLAN_ = value; }

    explicit KSGatewayConnector(std::shared_ptr<platform::URLSession> session);

private:
    void storeContext(const std::optional<std::string>& contextID, const std::optional<std::string>& cookie);

    std::atomic<bool> gatewayReachableByWLAN_{false};
    std::atomic<std::uint64_t> gatewayType_{0};
    platform::OperationQueue requestQueue_;
    const std::string hostname_;
    mutable std::recursive_mutex mutex_;  // the connector's own lock: lazy getters and atomic properties
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    std::optional<std::string> contextID_;
    std::optional<std::string> cookie_;
    const double timeoutSeconds_ = 10.0;
    std::shared_ptr<KSReachabilityMonitor> reachabilityMonitor_;
    std::shared_ptr<KSURLFormatter> urlFormatter_;
    std::atomic<std::int64_t> remoteTunnelPort_{-1};
    std::weak_ptr<KSClientDelegate> clientDelegate_;
    std::shared_ptr<platform::URLSession> urlSession_;
    std::shared_ptr<KSHTTPRequestSender> requestSender_;
    std::optional<platform::NotificationCenter::ObserverToken> reachabilityObserver_;
    struct Login;
    std::shared_ptr<Login> login_;  // the login in flight, guarded by mutex_
};

}  // namespace kestrune
