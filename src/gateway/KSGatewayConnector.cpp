#include "gateway/KSGatewayConnector.h"

#include "gateway/KSContextRequester.h"
#include "gateway/KSGatewaySettings.h"
#include "gateway/KSHTTPRequestSender.h"
#include "gateway/KSReachability.h"
#include "gateway/KSRequest.h"
#include "gateway/KSURLFormatter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URLSession.h"
#include "support/KSLogger.h"
#include "support/KSText.h"

namespace kestrune {
namespace {
constexpr double kDelayAfterLogin = 0.5;
}

std::shared_ptr<KSGatewayConnector> KSGatewayConnector::make(std::shared_ptr<platform::URLSession> session) {
    auto connector = std::make_shared<KSGatewayConnector>(std::move(session));
    connector->urlFormatter_ = std::make_shared<KSURLFormatter>(connector);
    return connector;
}

KSGatewayConnector::KSGatewayConnector(std::shared_ptr<platform::URLSession> session)
    : hostname_(KSGatewaySettings::gatewayHost()),
      reachabilityMonitor_(std::make_shared<KSReachabilityMonitor>()),
      urlSession_(std::move(session)) {
    requestQueue_.setMaxConcurrentOperationCount(1);
    requestQueue_.setName("KSGatewayConnector.requestQueue");
}

KSGatewayConnector::~KSGatewayConnector() {
    if (reachabilityObserver_) platform::NotificationCenter::defaultCenter().removeObserver(*reachabilityObserver_);
    auto logger = KSLogger::sharedInstance();
    logger->setSecretsOfOwner(&contextID_, {});
    logger->setSecretsOfOwner(&password_, {});
}

std::string KSGatewayConnector::hostname() const { return hostname_; }

std::optional<std::string> KSGatewayConnector::username() const {
    std::lock_guard lock(mutex_);
    return username_;
}
std::optional<std::string> KSGatewayConnector::password() const {
    std::lock_guard lock(mutex_);
    return password_;
}
std::optional<std::string> KSGatewayConnector::contextID() const {
    std::lock_guard lock(mutex_);
    return contextID_;
}
std::optional<std::string> KSGatewayConnector::cookie() const {
    std::lock_guard lock(mutex_);
    return cookie_;
}
std::shared_ptr<KSReachabilityMonitor> KSGatewayConnector::reachabilityMonitor() const {
    std::lock_guard lock(mutex_);
    return reachabilityMonitor_;
}
std::shared_ptr<KSClientDelegate> KSGatewayConnector::clientDelegate() const {
    std::lock_guard lock(mutex_);
    return clientDelegate_.lock();
}
void KSGatewayConnector::setClientDelegate(const std::shared_ptr<KSClientDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    clientDelegate_ = delegate;
}

std::string KSGatewayConnector::gatewayName() const {
    static const char* const keys[] = {"harbexOrion", "harbexZenith", "harbexMedian", "harbexPetite"};
    const auto type = gatewayType();
    if (type > 3) return "";
    return platform::Bundle::framework().localizedString(keys[type], "", "KSLocalizable");
}

std::shared_ptr<platform::URLSession> KSGatewayConnector::urlSession() {
    std::lock_guard lock(mutex_);
    if (!urlSession_) {
        urlSession_ = platform::URLSession::ephemeral();
        KSLogVerbose("Queue for NSURLSession: %@", urlSession_->delegateQueue()->label());
    }
    return urlSession_;
}

std::shared_ptr<KSHTTPRequestSender> KSGatewayConnector::requestSender() {
    std::lock_guard lock(mutex_);
    if (!requestSender_) requestSender_ = std::make_shared<KSHTTPRequestSender>(urlSession(), weak_from_this());
    return requestSender_;
}

void KSGatewayConnector::storeCredentialsWithUserName(const std::optional<std::string>& username,
                                                      const std::optional<std::string>& password) {
    KSLogDebug("Storing gateway credentials, username=%@", username);
    resetContext();
    // The password replaces the one stored before, for masking too.
    KSLogger::sharedInstance()->setSecretsOfOwner(&password_, password ? std::vector<std::string>{*password}
                                                                       : std::vector<std::string>{});
    std::lock_guard lock(mutex_);
    username_ = username;
    password_ = password;
}

void KSGatewayConnector::storeGatewayType(std::uint64_t type) {
    KSLogDebug("Storing gateway type=%@", debugStringFromKSGatewayType(type));
    gatewayType_ = type;
}

void KSGatewayConnector::storeContext(const std::optional<std::string>& contextID,
                                      const std::optional<std::string>& cookie) {
    // A new context replaces the secrets of the one before; a reset keeps them masked until the next login,
    // since lines about the old context may still come.
    std::vector<std::string> secrets;
    if (contextID) secrets.push_back(*contextID);
    if (cookie) {
        const auto eq = cookie->find('=');
        secrets.push_back(eq == std::string::npos ? *cookie : cookie->substr(eq + 1));
    }
    if (!secrets.empty()) KSLogger::sharedInstance()->setSecretsOfOwner(&contextID_, std::move(secrets));
    std::lock_guard lock(mutex_);
    contextID_ = contextID;
    cookie_ = cookie;
}

void KSGatewayConnector::resetContext() { storeContext(std::nullopt, std::nullopt); }

bool KSGatewayConnector::contextAvailable() const {
    auto id = contextID();
    auto c = cookie();
    KSLogVerbose("Current context id/cookie in connector = %@/%@", id, c);
    return ks_isNotEmpty(id) && ks_isNotEmpty(c);
}

void KSGatewayConnector::updateContextWithCompletion(std::function<void(bool)> completion) {
    KSLogDebug("Retrieving context ID and cookie from gateway");
    resetContext();
    auto requester = std::make_shared<KSContextRequester>(urlSession(), username(), password(), urlFormatter_);
    requester->setRequestTimeout(timeoutSeconds_);
    std::weak_ptr<KSGatewayConnector> weak = weak_from_this();
    requester->requestContextWithSuccessHandler(
        [weak, completion](const std::string& contextID, const std::string& cookie) {
            auto self = weak.lock();
            if (!self) {
                if (completion) completion(false);
                return;
            }
            self->storeContext(contextID, cookie);
            KSLogDebug("New contextID: %@", contextID);
            KSLogDebug("New cookie: %@", cookie);
            platform::DispatchQueue::main()->after(kDelayAfterLogin, [completion] {
                if (completion) completion(true);
            });
        },
        [completion] {
            if (completion) completion(false);
        });
}

bool KSGatewayConnector::configureHeadersForRequest(platform::URLRequest* request) const {
    if (request == nullptr) {
        KSLogInfo("Can't configure request because request is nil");
        return false;
    }
    if (!contextAvailable()) {
        KSLogInfo("Can't configure request because context ID or cookie is empty (contextid=%@ cookie=%@)",
                  contextID(), cookie());
        return false;
    }
    const std::string id = contextID().value_or("");
    request->setValueForHTTPHeaderField(KSFormat("X-Sah %@", id), "Authorization");
    request->setValueForHTTPHeaderField(id, "X-Context");
    request->setValueForHTTPHeaderField(kKSGatewayContentType, "Content-Type");
    request->setValueForHTTPHeaderField(KSFormat("%@;", cookie().value_or("")), "Cookie");
    request->setHTTPShouldHandleCookies(false);
    request->setValueForHTTPHeaderField(httpUserAgent(), "User-Agent");
    if (timeoutSeconds_ != 0) {
        KSLogVerbose("Setting HTTP request timeout to: %f seconds", timeoutSeconds_);
        request->setTimeoutInterval(timeoutSeconds_);
    }
    return true;
}

void KSGatewayConnector::addRequestOperation(std::shared_ptr<platform::Operation> operation) {
    requestQueue_.addOperation(std::move(operation));
}

std::uint64_t KSGatewayConnector::openFlowRequests() {
    std::lock_guard lock(flowRequestsMutex_);
    flowRequests_ = FlowRequests::Open;
    return ++flowGeneration_;
}

void KSGatewayConnector::endFlowReads(std::uint64_t generation) {
    std::vector<std::shared_ptr<KSRequest>> reads;
    {
        std::lock_guard lock(flowRequestsMutex_);
        if (generation != flowGeneration_) return;  // a newer flow runs: its requests are its own
        if (flowRequests_ == FlowRequests::Open) flowRequests_ = FlowRequests::WritesOnly;
        // Newest first: a read waiting in the queue is cancelled before the one in flight ends and frees its turn.
        for (auto it = admitted_.rbegin(); it != admitted_.rend(); ++it) {
            if (it->write || it->generation != generation) continue;
            if (auto request = it->request.lock()) reads.push_back(std::move(request));
        }
    }
    for (const auto& request : reads) request->cancelRequest();
    if (!reads.empty()) KSLogDebug("Cancelled %lu reads of the ending flow", reads.size());
}

void KSGatewayConnector::closeFlowRequests(std::uint64_t generation) {
    endFlowReads(generation);
    std::lock_guard lock(flowRequestsMutex_);
    if (generation == flowGeneration_) flowRequests_ = FlowRequests::Closed;
}

bool KSGatewayConnector::requestsLeftLocked(std::uint64_t generation) const {
    if (auto jobs = writeJobs_.find(generation); jobs != writeJobs_.end() && jobs->second > 0) return true;
    for (const auto& entry : admitted_)
        if (entry.generation == generation && !entry.request.expired()) return true;
    return false;
}

std::vector<std::function<void()>> KSGatewayConnector::takeWaitersLocked() {
    std::vector<std::function<void()>> ready;
    for (auto it = waiters_.begin(); it != waiters_.end();) {
        if (requestsLeftLocked(it->generation)) {
            ++it;
        } else {
            ready.push_back(std::move(it->block));
            it = waiters_.erase(it);
        }
    }
    return ready;
}

void KSGatewayConnector::performWhenFlowRequestsEnd(std::uint64_t generation, std::function<void()> block) {
    if (!block) return;
    {
        std::lock_guard lock(flowRequestsMutex_);
        if (requestsLeftLocked(generation)) {
            waiters_.push_back({generation, std::move(block)});
            KSLogDebug("Waiting for the ending flow's requests to answer");
            return;
        }
    }
    block();
}

std::uint64_t KSGatewayConnector::beginFlowWrite() {
    std::lock_guard lock(flowRequestsMutex_);
    if (flowRequests_ == FlowRequests::Closed) return 0;
    ++writeJobs_[flowGeneration_];
    return flowGeneration_;
}

void KSGatewayConnector::endFlowWrite(std::uint64_t generation) {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(flowRequestsMutex_);
        if (auto jobs = writeJobs_.find(generation); jobs != writeJobs_.end() && --jobs->second <= 0) {
            writeJobs_.erase(jobs);
        }
        ready = takeWaitersLocked();
    }
    // Jobs finish on any thread; the waiters run on the main one.
    for (auto& block : ready) platform::DispatchQueue::main()->async(std::move(block));
}

bool KSGatewayConnector::admitFlowRequest(const std::shared_ptr<KSRequest>& request) {
    if (!request) return false;
    std::lock_guard lock(flowRequestsMutex_);
    const bool write = request->isWrite();
    if (flowRequests_ == FlowRequests::Closed || (flowRequests_ == FlowRequests::WritesOnly && !write)) return false;
    // A request is held until its completion has run: one that is gone has answered.
    std::erase_if(admitted_, [](const AdmittedRequest& entry) { return entry.request.expired(); });
    admitted_.push_back({request, request.get(), write, flowGeneration_});
    return true;
}

void KSGatewayConnector::flowRequestDidAnswer(const KSRequest* request) {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(flowRequestsMutex_);
        std::erase_if(admitted_, [request](const AdmittedRequest& entry) {
            return entry.identity == request || entry.request.expired();
        });
        ready = takeWaitersLocked();
    }
    for (auto& block : ready) block();
}

void KSGatewayConnector::checkRemoteTunnelActiveWithCompletion(std::function<void(bool)> completion) {
    auto answer = [completion](bool active) {
        platform::DispatchQueue::main()->async([completion, active] {
            if (completion) completion(active);
        });
    };
    auto delegate = clientDelegate();
    if (!delegate) {
        KSLogDebug("No client delegate, returning remote tunnel not active");
        return answer(false);
    }
    if (!delegate->respondsToCheckConnectivityWithCompletion()) {
        KSLogDebug(
            "Client delegate does not implement 'checkConnectivityWithCompletion', returning remote tunnel not "
            "active");
        return answer(false);
    }
    delegate->checkConnectivityWithCompletion([completion](std::uint64_t state) {
        KSLogDebug("Client delegate reports state: %@", stringFromKSRemoteConnectivityState(state));
        platform::DispatchQueue::main()->async([completion, state] {
            const bool active = state == KSRemoteConnectivityStateRemote;
            KSLogDebug("Remote tunnel active: %@", ks_stringFromBool(active));
            if (completion) completion(active);
        });
    });
}

void KSGatewayConnector::startWLANMonitoring() {
    stopWLANMonitoring();
    KSLogDebug("Starting WLAN connectivity monitor");
    std::weak_ptr<KSGatewayConnector> weak = weak_from_this();
    reachabilityObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        kKSReachabilityMonitorChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->reachabilityCallback();
        });
    // The host setting may carry a port ("host:port"); reachability resolves the host alone.
    reachabilityMonitor()->setHost(KSGatewaySettings::hostNameWithoutPort(hostname_));
}

void KSGatewayConnector::stopWLANMonitoring() {
    KSLogDebug("Stopping WLAN connectivity monitor");
    if (reachabilityObserver_) platform::NotificationCenter::defaultCenter().removeObserver(*reachabilityObserver_);
    reachabilityObserver_.reset();
    reachabilityMonitor()->unsetHost();
}

void KSGatewayConnector::reachabilityCallback() {
    if (reachabilityMonitor()->internetConnectionStatus() == KSInternetConnectionStatusViaWiFi) {
        KSLogDebug("Gateway is reachable by WLAN");
        gatewayReachableByWLAN_ = true;
    } else {
        KSLogDebug("Gateway is NOT reachable by WLAN");
        gatewayReachableByWLAN_ = false;
    }
}

std::string KSGatewayConnector::httpUserAgent() {
    auto version = platform::Bundle::framework().objectForInfoDictionaryKey("KSFrameworkVersion");
    return KSFormat("%@ (%@; %@)", "Kestrune", "iOS", version);
}

std::string KSGatewayConnector::debugStringFromKSGatewayType(std::uint64_t type) {
    switch (type) {
        case 0: return "KSGatewayTypeHarbexOrion";
        case 1: return "KSGatewayTypeHarbexZenith";
        case 2: return "KSGatewayTypeHarbexMedian";
        case 3: return "KSGatewayTypeHarbexPetite";
        default: return "KSGatewayTypeUnknown";
    }
}

std::string KSGatewayConnector::stringFromKSRemoteConnectivityState(std::uint64_t state) {
    switch (state) {
        case KSRemoteConnectivityStateNoConnection: return "KSRemoteConnectivityStateNoConnection";
        case KSRemoteConnectivityStateLocal: return "KSRemoteConnectivityStateLocal";
        case KSRemoteConnectivityStateLocalDifferentHarbex: return "KSRemoteConnectivityStateLocalDifferentHarbex";
        case KSRemoteConnectivityStateRemote: return "KSRemoteConnectivityStateRemote";
        default: return "KSRemoteConnectivityStateUnknown";
    }
}

}  // namespace kestrune
