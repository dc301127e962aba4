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
// Traps: secrets (password, context id, cookie value) are registered with the logger, which masks them in every
// line; the login answer arrives on the URL session's queue, success reaches the caller 0.5 s later on the main
// queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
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
    /// Logs in; the completion receives true once a context is stored.
    void updateContextWithCompletion(std::function<void(bool)> completion);
    /// Adds the context headers; false (and nothing set) without a request or a context.
    bool configureHeadersForRequest(platform::URLRequest* request) const;
    void addRequestOperation(std::shared_ptr<platform::Operation> operation);

    // --- flow requests ---
    // Every request belongs to the running flow unless it is the host's own query (KSRequest::setHostQuery).
    // The client opens the flow's requests when it launches a flow (each launch a new generation) and closes
    // them in two steps as the flow ends. endFlowReads() cancels every read of that flow still waiting or in
    // flight (its exchange ends at once) and refuses later ones, while writes (KSRequest::isWrite: changes the
    // user confirmed) still go out: the screens that leave may send what the user set just before.
    // performWhenFlowRequestsEnd() runs its block once every request of that flow taken in has answered (the
    // cancelled reads end at once) and no job of it that will send a change is left; closeFlowRequests() then
    // refuses every flow request, so nothing reaches the gateway after the host is told. A refused request
    // answers Cancelled without being sent. Ending or closing a generation that a newer launch has replaced
    // changes nothing of the newer flow. Flow requests are open until a flow first ends them (tools and tests
    // that use the services alone).
    std::uint64_t openFlowRequests();
    void endFlowReads(std::uint64_t generation);
    void closeFlowRequests(std::uint64_t generation);
    /// Runs `block` (on the main thread) once no request of the generation taken in is still to answer and no
    /// job of it that will send a change is still to finish: at once when none is.
    void performWhenFlowRequestsEnd(std::uint64_t generation, std::function<void()> block);
    /// A service job that will send a change was queued: answers its generation (0, and nothing counted, once
    /// flow writes are refused). The flow's end waits for endFlowWrite(generation) too, so that its change is
    /// not refused on its way.
    std::uint64_t beginFlowWrite();
    void endFlowWrite(std::uint64_t generation);
    /// Takes a flow request in (false, and nothing kept, while it is refused).
    bool admitFlowRequest(const std::shared_ptr<class KSRequest>& request);
    /// A flow request taken in has answered (called by the request on the main queue).
    void flowRequestDidAnswer(const class KSRequest* request);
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
    enum class FlowRequests { Open, WritesOnly, Closed };
    struct AdmittedRequest {
        std::weak_ptr<class KSRequest> request;
        const class KSRequest* identity;
        bool write;
        std::uint64_t generation;
    };
    struct Waiter {
        std::uint64_t generation;
        std::function<void()> block;
    };
    bool requestsLeftLocked(std::uint64_t generation) const;
    std::vector<std::function<void()>> takeWaitersLocked();

    std::mutex flowRequestsMutex_;
    FlowRequests flowRequests_ = FlowRequests::Open;
    std::uint64_t flowGeneration_ = 0;                // the current flow's; 0 before any launch
    std::vector<AdmittedRequest> admitted_;          // flow requests taken in and not answered yet
    std::map<std::uint64_t, int> writeJobs_;          // queued jobs that will send a change, by generation
    std::vector<Waiter> waiters_;
};

}  // namespace kestrune
