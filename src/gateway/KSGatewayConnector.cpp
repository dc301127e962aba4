/*
 * Holds the gateway state every call needs and does the work around it. Secrets go to the shared
 * logger for masking, keyed by the address of the member that holds them. Logins run through a
 * context requester, and calls made meanwhile are merged into one Login record whose waiters all
 * get its outcome. Each gateway call's headers are filled from the stored context. Remote-tunnel
 * checks ask the client delegate. Wi-Fi reachability is tracked through a notification observer.
 * Build connectors with make(), not the constructor, so that urlFormatter_ is set.
 */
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
#include "support/KSResources.h"
#include "support/KSText.h"

namespace kestrune {
namespace {
// Seconds between storing a new context and telling the login's waiters of success.
constexpr double kDelayAfterLogin = 0.5;
}

std::shared_ptr<KSGatewayConnector> KSGatewayConnector::make(std::shared_ptr<platform::URLSession> session) {
    auto connector = std::make_shared<KSGatewayConnector>(std::move(session));
    // The formatter takes the connector as a shared_ptr, which the constructor cannot give yet. A
    // connector built without make() keeps a null formatter, and updateContextWithCompletion
    // passes that null on to its requester.
    connector->urlFormatter_ = std::make_shared<KSURLFormatter>(connector);
    return connector;
}

KSGatewayConnector::KSGatewayConnector(std::shared_ptr<platform::URLSession> session)
    : hostname_(KSGatewaySettings::gatewayHost()),
      reachabilityMonitor_(std::make_shared<KSReachabilityMonitor>()),
      urlSession_(std::move(session)) {
    // One operation at a time: gateway calls queued here never overlap.
    requestQueue_.setMaxConcurrentOperationCount(1);
    requestQueue_.setName("KSGatewayConnector.requestQueue");
}

KSGatewayConnector::~KSGatewayConnector() {
    // Removes the observer so the notification center keeps no callback for this connector.
    if (reachabilityObserver_) platform::NotificationCenter::defaultCenter().removeObserver(*reachabilityObserver_);
    auto logger = KSLogger::sharedInstance();
    // Clears both masking lists this connector registered, under the same owner keys used by
    // storeContext and storeCredentialsWithUserName.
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
    // Indexed by gatewayType, in the same order as debugStringFromKSGatewayType: 0 is Orion and 3
    // is Petite. Any type above 3 gives an empty name.
    static const char* const keys[] = {"harbexOrion", "harbexZenith", "harbexMedian", "harbexPetite"};
    const auto type = gatewayType();
    if (type > 3) return "";
    return KSFrameworkBundle().localizedString(keys[type], "", "KSLocalizable");
}

std::shared_ptr<platform::URLSession> KSGatewayConnector::urlSession() {
    // The mutex is recursive because requestSender() calls this while it already holds the lock.
    std::lock_guard lock(mutex_);
    if (!urlSession_) {
        urlSession_ = platform::URLSession::ephemeral();
        KSLogVerbose("Queue for NSURLSession: %@", urlSession_->delegateQueue()->label());
    }
    return urlSession_;
}

std::shared_ptr<KSHTTPRequestSender> KSGatewayConnector::requestSender() {
    std::lock_guard lock(mutex_);
    // The sender gets a weak reference, so it does not keep the connector alive.
    if (!requestSender_) requestSender_ = std::make_shared<KSHTTPRequestSender>(urlSession(), weak_from_this());
    return requestSender_;
}

void KSGatewayConnector::storeCredentialsWithUserName(const std::optional<std::string>& username,
                                                      const std::optional<std::string>& password) {
    KSLogDebug("Storing gateway credentials, username=%@", username);
    // Changing credentials drops the current context, so the next call logs in with the new ones.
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
        // For a cookie "sess=abc" only "abc" is masked. A cookie with no '=' is masked whole.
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
    // Both the context id and the cookie must pass ks_isNotEmpty. Request operations use this to
    // choose between sending at once and logging in first.
    return ks_isNotEmpty(id) && ks_isNotEmpty(c);
}

// The callers waiting for one login; each is called once, with its outcome.
struct KSGatewayConnector::Login {
    std::mutex mutex;
    std::vector<std::function<void(bool)>> waiters;

    // Waiters are taken out under the lock and called outside it, so a waiter may start or join a
    // new login without deadlock. A second end() finds the list empty, so each waiter runs at most
    // once.
    void end(bool success) {
        std::vector<std::function<void(bool)>> ready;
        {
            std::lock_guard lock(mutex);
            ready.swap(waiters);
        }
        for (auto& waiter : ready)
            if (waiter) waiter(success);
    }
};

void KSGatewayConnector::updateContextWithCompletion(std::function<void(bool)> completion) {
    auto login = std::make_shared<Login>();
    {
        std::lock_guard lock(mutex_);
        // A login is in flight: this completion joins its waiters and no second requester is made.
        // For example, three calls during one login give one request and three completions with
        // the same outcome.
        if (login_) {
            std::lock_guard joining(login_->mutex);
            login_->waiters.push_back(std::move(completion));
            KSLogDebug("Joining the login in flight");
            return;
        }
        login->waiters.push_back(std::move(completion));
        login_ = login;
    }
    KSLogDebug("Retrieving context ID and cookie from gateway");
    // Until the answer arrives, contextAvailable() is false, so request operations starting now go
    // to the missed-context state and join this login.
    resetContext();
    // The credentials are read once, here. A later storeCredentialsWithUserName does not change
    // this login.
    auto requester = std::make_shared<KSContextRequester>(urlSession(), username(), password(), urlFormatter_);
    requester->setRequestTimeout(timeoutSeconds_);
    std::weak_ptr<KSGatewayConnector> weak = weak_from_this();
    // The login is no longer in flight once its answer is in: a caller after that logs in again if it must.
    auto answered = [weak, login] {
        auto self = weak.lock();
        if (!self) return;
        std::lock_guard lock(self->mutex_);
        if (self->login_ == login) self->login_.reset();
    };
    requester->requestContextWithSuccessHandler(
        [weak, login, answered](const std::string& contextID, const std::string& cookie) {
            auto self = weak.lock();
            // With the connector gone, the waiters get false and nothing is stored.
            if (!self) return login->end(false);
            self->storeContext(contextID, cookie);
            KSLogDebug("New contextID: %@", contextID);
            KSLogDebug("New cookie: %@", cookie);
            // The context is usable at once, but login_ stays set through the delay. Calls made in
            // that time join and receive true with the others.
            platform::DispatchQueue::main()->after(kDelayAfterLogin, [login, answered] {
                // answered() clears login_ before end() hands out the waiters. A caller arriving
                // after that starts a new login instead of joining a list that has already been
                // handed out.
                answered();
                login->end(true);
            });
        },
        [login, answered] {
            // Failure skips the delay: the waiters get false on whichever thread the requester
            // answers on.
            answered();
            login->end(false);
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
    // With context id "42" and cookie "s=v", the headers become "X-Sah 42", "42" and "s=v;".
    request->setValueForHTTPHeaderField(KSFormat("X-Sah %@", id), "Authorization");
    request->setValueForHTTPHeaderField(id, "X-Context");
    request->setValueForHTTPHeaderField(kKSGatewayContentType, "Content-Type");
    request->setValueForHTTPHeaderField(KSFormat("%@;", cookie().value_or("")), "Cookie");
    // The session is told not to handle cookies, so the Cookie header set here is the one that
    // goes out.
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

void KSGatewayConnector::checkRemoteTunnelActiveWithCompletion(std::function<void(bool)> completion) {
    // Every answer, including the early ones on the paths without a delegate, reaches the caller
    // asynchronously on the main queue.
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
            // Only the Remote state counts as active. NoConnection, Local, LocalDifferentHarbex
            // and unknown states all give false.
            const bool active = state == KSRemoteConnectivityStateRemote;
            KSLogDebug("Remote tunnel active: %@", ks_stringFromBool(active));
            if (completion) completion(active);
        });
    });
}

void KSGatewayConnector::startWLANMonitoring() {
    // Stopping first means repeated starts leave a single observer.
    stopWLANMonitoring();
    KSLogDebug("Starting WLAN connectivity monitor");
    std::weak_ptr<KSGatewayConnector> weak = weak_from_this();
    reachabilityObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        kKSReachabilityMonitorChangedNotification, nullptr, [weak](const platform::Notification&) {
            // The observer holds the connector weakly, so a notification that arrives after the
            // connector is gone does nothing.
            if (auto self = weak.lock()) self->reachabilityCallback();
        });
    // The host setting may carry a port ("host:port"); reachability resolves the host alone.
    reachabilityMonitor()->setHost(KSGatewaySettings::hostNameWithoutPort(hostname_));
}

void KSGatewayConnector::stopWLANMonitoring() {
    KSLogDebug("Stopping WLAN connectivity monitor");
    // Also works when monitoring never started: with no token, nothing is removed.
    if (reachabilityObserver_) platform::NotificationCenter::defaultCenter().removeObserver(*reachabilityObserver_);
    reachabilityObserver_.reset();
    reachabilityMonitor()->unsetHost();
}

void KSGatewayConnector::reachabilityCallback() {
    // Only a Wi-Fi connection counts. Any other status sets false, which makes a failed login end
    // as WLAN unreachable instead of being retried.
    if (reachabilityMonitor()->internetConnectionStatus() == KSInternetConnectionStatusViaWiFi) {
        KSLogDebug("Gateway is reachable by WLAN");
        gatewayReachableByWLAN_ = true;
    } else {
        KSLogDebug("Gateway is NOT reachable by WLAN");
        gatewayReachableByWLAN_ = false;
    }
}

std::string KSGatewayConnector::httpUserAgent() {
    auto version = KSFrameworkBundle().objectForInfoDictionaryKey("KSFrameworkVersion");
    // For example, "Kestrune (iOS; <KSFrameworkVersion value>)".
    return KSFormat("%@ (%@; %@)", "Kestrune", "iOS", version);
}

std::string KSGatewayConnector::debugStringFromKSGatewayType(std::uint64_t type) {
    switch (type) {
        // The numbering matches the key order in gatewayName.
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
