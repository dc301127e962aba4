#include "gatewaysim/GatewaySimulator.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "CallRouter.h"
#include "ConnectionWatch.h"
#include "HomeState.h"
#include "EventChannels.h"
#include "BoosterModel.h"
#include "TopologyCalls.h"
#include "CatalogueCalls.h"
#include "platform/foundation/Activity.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RequestHold.h"

namespace gatewaysim {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kJsonType = "application/x-sah-ws-4-call+json";
constexpr const char* kLoginAuthorization = "X-Sah-Login";
constexpr const char* kLoginService = "sah.Device.Information";
constexpr const char* kLoginMethod = "createContext";
constexpr const char* kLoginName = "sah.Device.Information:createContext";
constexpr const char* kSysbusPrefix = "/sysbus/";
// Worker threads of the server: held requests (delays, hangs, long polls) each keep one busy.
constexpr std::size_t kWorkerThreads = 16;

std::string randomToken(std::size_t length) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::lock_guard lock(mutex);
    std::string token;
    token.reserve(length);
    for (std::size_t i = 0; i < length; ++i) token.push_back(kAlphabet[pick(engine)]);
    return token;
}

// A peer that closes early must not kill the process: writes to a closed connection answer an error instead.
void ignoreBrokenPipes() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            std::signal(SIGPIPE, SIG_IGN);
        }
    });
}

// Shuts down the server side of connections accepted on `localPort` (only the one from `remotePort`, or all
// when it is -1), so the peer sees the connection closed without an answer. The server's own thread then
// fails to write and closes the socket as usual.
void shutdownConnections(int localPort, int remotePort) {
    forEachConnection(localPort, remotePort, [](int socket) { ::shutdown(socket, SHUT_RDWR); });
}

// The listening socket's options, in place of cpp-httplib's, which turn on port reuse: with it a second
// simulator listens on a port that one already serves, and the system shares the clients out between two
// homes. Address reuse stays: a restarted simulator listens again at once while its old connections close.
void setListeningSocketOptions(int socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// Why the server cannot listen on 127.0.0.1:`port` ("address already in use"), found by trying once more as it
// does (with address reuse, a port taken by a listener may still be bound, and then refuses to listen); empty
// when it can listen there now.
std::string bindFailure(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return std::generic_category().message(errno);
    setListeningSocketOptions(probe);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reason;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(probe, 1) != 0) {
        reason = std::generic_category().message(errno);
        if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    }
    ::close(probe);
    return reason;
}

std::string stringMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return {};
    auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Whether one of the "Cookie" headers holds exactly "name=value" among its "; "-separated pairs.
bool cookieHeaderHolds(const httplib::Request& req, const std::string& pair) {
    const auto count = req.get_header_value_count("Cookie");
    for (std::size_t i = 0; i < count; ++i) {
        const auto header = req.get_header_value("Cookie", i);
        std::size_t start = 0;
        while (start <= header.size()) {
            auto end = header.find(';', start);
            if (end == std::string::npos) end = header.size();
            auto item = header.substr(start, end - start);
            const auto first = item.find_first_not_of(" \t");
            const auto last = item.find_last_not_of(" \t");
            if (first != std::string::npos && item.substr(first, last - first + 1) == pair) return true;
            start = end + 1;
        }
    }
    return false;
}

}  // namespace

class GatewaySimulator::Impl {
public:
    ~Impl() { stop(); }

    void start(const Scenario& scenario, int port) {
        if (running_) throw std::runtime_error("gateway simulator: already running");
        ignoreBrokenPipes();
        scenario_ = std::make_unique<Scenario>(scenario);
        home_ = std::make_unique<HomeState>(scenario);
        services_ = CallRouter();
        objects_ = CallRouter();
        installCalls();
        {
            std::lock_guard lock(mutex_);
            contextId_.clear();
            cookieValue_.clear();
            for (const auto& fault : scenario.faults)
                if (fault.count > 0) faults_.push_back(fault);
        }
        stopping_ = false;
        connections_ = std::make_unique<ConnectionWatch>();

        server_ = std::make_unique<httplib::Server>();
        server_->set_socket_options(setListeningSocketOptions);
        server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
        server_->Post(".*", handler);
        server_->Get(".*", handler);
        server_->Put(".*", handler);
        server_->Delete(".*", handler);
        server_->Patch(".*", handler);
        server_->Options(".*", handler);

        int bound = -1;
        if (port == 0) {
            bound = server_->bind_to_any_port(kHost);
        } else if (server_->bind_to_port(kHost, port)) {
            bound = port;
        }
        if (bound <= 0) {
            server_.reset();
            connections_.reset();
            const auto reason = port == 0 ? std::string() : bindFailure(port);
            throw std::runtime_error("gateway simulator: cannot listen on " + std::string(kHost) + ":" +
                                     std::to_string(port) + (reason.empty() ? "" : ": " + reason));
        }
        port_ = bound;
        // Exchanges with this server keep a test's task environment busy until answered or held.
        platform::activity::serverListening(port_);
        listener_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
        // The socket already listens (connections queue); wait for the accept loop so is_running() is true.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_->is_running() && std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        running_ = true;
    }

    void stop() {
        if (!running_) return;
        stopping_ = true;
        if (events_) events_->shutdown();
        if (booster_) booster_->shutdown();
        releaseHolds();
        server_->stop();
        shutdownConnections(port_, -1);
        if (listener_.joinable()) listener_.join();
        server_.reset();
        connections_.reset();  // after the server's threads, which forget their watches, have ended
        platform::activity::serverStopped(port_);
        running_ = false;
    }

    bool isRunning() const { return running_; }
    const std::shared_ptr<EventChannels>& events() const { return events_; }
    const std::shared_ptr<BoosterModel>& booster() const { return booster_; }
    int port() const { return running_ ? port_ : 0; }

    const Scenario& scenario() const {
        if (!scenario_) throw std::logic_error("gateway simulator: not started");
        return *scenario_;
    }

    void expireContext() {
        std::lock_guard lock(mutex_);
        contextId_.clear();
        cookieValue_.clear();
    }

    std::string currentContextId() const {
        std::lock_guard lock(mutex_);
        return contextId_;
    }

    void updateHome(const std::function<void(nlohmann::json& document)>& change) {
        if (!home_) throw std::logic_error("gateway simulator: not started");
        home_->update(change);
    }

    void injectFault(Fault fault) {
        if (fault.count <= 0) return;
        std::lock_guard lock(mutex_);
        faults_.push_back(std::move(fault));
    }

    void clearFaults() {
        std::lock_guard lock(mutex_);
        faults_.clear();
    }

    int pendingFaultCalls() const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& fault : faults_) total += fault.count;
        return total;
    }

    int heldRequestCount() const {
        // Only a hold that has begun counts: its deadline is on the clock, so mock time may move now. A hold
        // released (its deadline, an event, its client gone) no longer counts, though its worker may not have
        // woken yet to take it off the list.
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(holds_.begin(), holds_.end(),
                                               [](const auto& entry) { return entry->hold->isHolding(); }));
    }

    void releaseHolds() {
        std::vector<std::shared_ptr<HoldEntry>> holds;
        {
            std::lock_guard lock(mutex_);
            for (const auto& entry : holds_) {
                entry->releasedOnCommand = true;
                holds.push_back(entry);
            }
        }
        // Released outside our lock: a release touches the clock and the activity bookkeeping.
        for (const auto& entry : holds) entry->hold->release();
    }

    RequestLog log;
    std::function<void(const LoggedRequest&)> observer;
    std::mutex observerMutex;

private:
    struct HoldEntry {
        std::shared_ptr<platform::RequestHold> hold;
        bool releasedOnCommand = false;
    };

    void installCalls() {
        // One line per group of calls; each group registers one handler per call.
        TopologyCalls::install(services_, *home_);
        CatalogueCalls::install(services_, objects_, *home_);
        events_ = std::make_shared<EventChannels>(*home_);
        events_->install(services_);
        booster_ = std::make_shared<BoosterModel>(*home_);
        booster_->startTimeline();
    }

    // Holds the request from `clientPort` on the platform clock, until its deadline, a release, the stop, or the
    // client closing its connection (it gave up); see HoldEnd.
    HoldEnd hold(int clientPort, std::optional<double> seconds,
                 const std::function<void(std::function<void()>)>& onHeld = nullptr) {
        auto entry = std::make_shared<HoldEntry>();
        entry->hold = platform::RequestHold::prepare(clientPort);
        if (onHeld) {
            // Handed out before the hold begins: until then this request keeps the task environment busy, so
            // nothing that could end the hold (an event, mock time) happens while the caller registers it; and
            // the release ends the hold at once, on the thread that calls it.
            std::weak_ptr<HoldEntry> weak = entry;
            onHeld([this, weak] {
                auto held = weak.lock();
                if (!held) return;
                {
                    std::lock_guard lock(mutex_);
                    held->releasedOnCommand = true;
                }
                held->hold->release();
            });
        }
        std::optional<platform::TimeInterval> deadline;
        if (seconds) deadline = platform::Clock::now() + *seconds;
        bool registered = false;
        {
            // Under the lock that stop() takes to release the holds: either stop() sees this hold, or this
            // call sees that stop() began.
            std::lock_guard lock(mutex_);
            registered = !stopping_;
            if (registered) holds_.insert(entry);
        }
        if (!registered) {
            entry->hold->release();
            return HoldEnd::Stopped;
        }
        // A client that gives up frees the worker: a hang polled for hours holds no more workers than polls
        // in flight. A client already gone is seen at once, and the hold then never begins.
        const bool clientInProcess = platform::activity::exchangeInFlightFrom(clientPort);
        std::weak_ptr<HoldEntry> weak = entry;
        const auto watch = connections_->watch(port_, clientPort, [weak] {
            if (auto held = weak.lock()) held->hold->release();
        });
        entry->hold->begin(deadline);
        entry->hold->wait();
        // However the hold ended, a client gone by now gets nothing and changes nothing. A client of this
        // process is gone when its exchange has ended, which follows mock time (it gave up before the deadline
        // or an event, or not), not how soon its socket closed; any other client, when its socket has closed.
        const bool socketClosed = connections_->forget(watch);
        const bool clientGone =
            clientInProcess ? !platform::activity::exchangeInFlightFrom(clientPort) : socketClosed;
        std::lock_guard lock(mutex_);
        holds_.erase(entry);
        if (stopping_) return HoldEnd::Stopped;
        if (clientGone) return HoldEnd::ClientGone;
        return entry->releasedOnCommand ? HoldEnd::Released : HoldEnd::Deadline;
    }

    static LoggedRequest describe(const httplib::Request& req) {
        LoggedRequest entry;
        entry.method = req.method;
        entry.path = req.path;
        entry.target = req.target;
        for (const auto& [name, value] : req.headers) {
            // The server adds the peer's address as pseudo headers; they were not sent.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") {
                continue;
            }
            entry.headers.emplace_back(name, value);
        }
        entry.body = req.body;
        entry.json = nlohmann::json::parse(req.body, nullptr, false);
        entry.remotePort = req.remote_port;
        entry.exchange = platform::activity::exchangeConnectedFrom(req.remote_port);
        entry.time = platform::Clock::now();
        if (req.path == "/ws") {
            const auto service = stringMember(entry.json, "service");
            const auto method = stringMember(entry.json, "method");
            if (!service.empty() || !method.empty()) entry.callName = service + ":" + method;
        } else if (req.path.rfind(kSysbusPrefix, 0) == 0) {
            entry.callName = req.path.substr(std::string(kSysbusPrefix).size());
        }
        return entry;
    }

    static bool isLoginRequest(const httplib::Request& req) {
        return req.path == "/ws" && req.get_header_value("Authorization") == kLoginAuthorization;
    }

    static bool faultMatches(const Fault& fault, const LoggedRequest& entry, bool isLogin) {
        if (isLogin && !fault.includeLogin) return false;
        if (fault.match.empty()) return true;
        if (fault.match == entry.path || (!entry.callName.empty() && fault.match == entry.callName)) return true;
        if (entry.path == "/ws") {
            const auto service = stringMember(entry.json, "service");
            return !service.empty() && fault.match == service;
        }
        return false;
    }

    std::optional<Fault> takeFault(const LoggedRequest& entry, bool isLogin) {
        std::lock_guard lock(mutex_);
        for (auto it = faults_.begin(); it != faults_.end(); ++it) {
            if (it->count <= 0 || !faultMatches(*it, entry, isLogin)) continue;
            Fault taken = *it;
            if (--it->count <= 0) faults_.erase(it);
            return taken;
        }
        return std::nullopt;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        auto entry = describe(req);
        log.append(entry);
        {
            std::lock_guard lock(observerMutex);
            if (observer) observer(entry);
        }
        if (stopping_) return drop(req, res);

        const bool isLogin = isLoginRequest(req);
        GatewayAnswer answer;
        if (auto fault = takeFault(entry, isLogin)) {
            switch (fault->kind) {
                case Fault::Kind::Hang:
                    hold(req.remote_port, std::nullopt);
                    return drop(req, res);
                case Fault::Kind::DropConnection:
                    return drop(req, res);
                case Fault::Kind::HttpStatus:
                    answer.httpStatus = fault->statusCode;
                    if (fault->jsonBody) {
                        answer = GatewayAnswer::error(fault->statusCode, fault->statusCode, "Injected failure",
                                                      entry.callName);
                    }
                    return write(req, res, answer);
                case Fault::Kind::NotJson:
                    res.status = 200;
                    res.set_content("<html><body><h1>Service temporarily unavailable</h1></body></html>",
                                    "text/html");
                    return;
                case Fault::Kind::RawBody:
                    res.status = 200;
                    res.set_content(fault->body, kJsonType);
                    return;
                case Fault::Kind::Delay:
                    if (const auto end = hold(req.remote_port, fault->delaySeconds);
                        end == HoldEnd::Stopped || end == HoldEnd::ClientGone) {
                        return drop(req, res);
                    }
                    answer = respond(req, entry, isLogin);
                    break;
                case Fault::Kind::NoStatus:
                    answer = respond(req, entry, isLogin);
                    if (answer.body.is_object()) answer.body.erase("status");
                    break;
            }
        } else {
            answer = respond(req, entry, isLogin);
        }
        write(req, res, answer);
    }

    GatewayAnswer respond(const httplib::Request& req, const LoggedRequest& entry, bool isLogin) {
        if (req.method != "POST") {
            return GatewayAnswer::error(405, errorcode::kInvalidRequest, "Method not allowed", req.method);
        }
        if (isLogin) return login(entry);
        if (!authorized(req)) return GatewayAnswer::error(401, errorcode::kPermissionDenied, "Permission denied");

        GatewayCall call;
        call.body = entry.json;
        if (call.body.is_object()) {
            if (auto parameters = call.body.find("parameters"); parameters != call.body.end() && parameters->is_object()) {
                call.parameters = *parameters;
            }
        }
        const CallRouter* router = nullptr;
        if (req.path == "/ws") {
            call.target = stringMember(entry.json, "service");
            call.method = stringMember(entry.json, "method");
            if (call.target.empty() || call.method.empty()) {
                return GatewayAnswer::error(400, errorcode::kInvalidRequest, "Invalid request",
                                            "a service call needs \"service\" and \"method\"");
            }
            router = &services_;
        } else if (!entry.callName.empty()) {
            const auto colon = entry.callName.rfind(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == entry.callName.size()) {
                return GatewayAnswer::error(200, errorcode::kNotFound, "Object or method not found", entry.callName);
            }
            call.target = entry.callName.substr(0, colon);
            call.method = entry.callName.substr(colon + 1);
            router = &objects_;
        } else {
            return GatewayAnswer::error(404, errorcode::kNotFound, "Not found", req.path);
        }
        call.name = call.target + ":" + call.method;
        const auto* handler = router->find(call.name, call.key);
        if (handler == nullptr) {
            return GatewayAnswer::error(200, errorcode::kNotFound, "Object or method not found", call.name);
        }
        const int clientPort = req.remote_port;
        call.hold = [this, clientPort](std::optional<double> seconds) { return hold(clientPort, seconds); };
        call.holdReleasable = [this, clientPort](std::optional<double> seconds,
                                                 std::function<void(std::function<void()>)> onHeld) {
            return hold(clientPort, seconds, onHeld);
        };
        return (*handler)(call);
    }

    GatewayAnswer login(const LoggedRequest& entry) {
        if (!entry.json.is_object()) {
            return GatewayAnswer::error(400, errorcode::kInvalidRequest, "Invalid request", "body is not JSON");
        }
        const auto& parameters = entry.json.value("parameters", nlohmann::json());
        const auto& credentials = scenario_->credentials;
        if (stringMember(entry.json, "service") != kLoginService || stringMember(entry.json, "method") != kLoginMethod ||
            stringMember(parameters, "username") != credentials.username ||
            stringMember(parameters, "password") != credentials.password) {
            return GatewayAnswer::error(401, errorcode::kPermissionDenied, "Permission denied", kLoginName);
        }
        const auto contextId = randomToken(48);
        const auto cookieValue = randomToken(32);
        {
            std::lock_guard lock(mutex_);
            contextId_ = contextId;
            cookieValue_ = cookieValue;
        }
        GatewayAnswer answer;
        answer.body = {{"status", 0},
                       {"data", {{"contextID", contextId}, {"username", credentials.username}, {"groups", "http,admin"}}}};
        answer.headers.emplace_back("Set-Cookie", std::string(kCookieName) + "=" + cookieValue + "; path=/");
        return answer;
    }

    bool authorized(const httplib::Request& req) const {
        std::string contextId;
        std::string cookieValue;
        {
            std::lock_guard lock(mutex_);
            contextId = contextId_;
            cookieValue = cookieValue_;
        }
        if (contextId.empty()) return false;
        return req.get_header_value("Authorization") == "X-Sah " + contextId &&
               req.get_header_value("X-Context") == contextId &&
               cookieHeaderHolds(req, std::string(kCookieName) + "=" + cookieValue);
    }

    void write(const httplib::Request& req, httplib::Response& res, const GatewayAnswer& answer) {
        if (answer.drop) return drop(req, res);
        res.status = answer.httpStatus;
        for (const auto& [name, value] : answer.headers) res.set_header(name.c_str(), value);
        if (!answer.body.is_null()) res.set_content(answer.body.dump(), kJsonType);
    }

    void drop(const httplib::Request& req, httplib::Response& res) {
        shutdownConnections(req.local_port, req.remote_port);
        res.status = 500;
        res.set_header("Connection", "close");
    }

    std::unique_ptr<Scenario> scenario_;
    std::unique_ptr<HomeState> home_;
    std::shared_ptr<EventChannels> events_;
    std::shared_ptr<BoosterModel> booster_;
    CallRouter services_;
    CallRouter objects_;

    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<ConnectionWatch> connections_;
    std::thread listener_;
    int port_ = 0;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;  // context, faults, holds
    std::string contextId_;
    std::string cookieValue_;
    std::vector<Fault> faults_;
    std::set<std::shared_ptr<HoldEntry>> holds_;
};

GatewaySimulator::GatewaySimulator() : impl_(std::make_unique<Impl>()) {}
GatewaySimulator::~GatewaySimulator() = default;

void GatewaySimulator::start(const Scenario& scenario, int port) { impl_->start(scenario, port); }
void GatewaySimulator::start(const std::string& scenarioNameOrPath, int port) {
    impl_->start(loadScenario(scenarioNameOrPath), port);
}
void GatewaySimulator::stop() { impl_->stop(); }
bool GatewaySimulator::isRunning() const { return impl_->isRunning(); }
int GatewaySimulator::port() const { return impl_->port(); }
std::string GatewaySimulator::baseUrl() const { return "http://" + host() + ":" + std::to_string(port()); }
const Scenario& GatewaySimulator::scenario() const { return impl_->scenario(); }
const Credentials& GatewaySimulator::credentials() const { return impl_->scenario().credentials; }
void GatewaySimulator::expireContext() { impl_->expireContext(); }
std::string GatewaySimulator::currentContextId() const { return impl_->currentContextId(); }
void GatewaySimulator::injectFault(Fault fault) { impl_->injectFault(std::move(fault)); }
void GatewaySimulator::updateHome(const std::function<void(nlohmann::json& document)>& change) {
    impl_->updateHome(change);
}
void GatewaySimulator::clearFaults() { impl_->clearFaults(); }
int GatewaySimulator::pendingFaultCalls() const { return impl_->pendingFaultCalls(); }
int GatewaySimulator::heldRequestCount() const { return impl_->heldRequestCount(); }
void GatewaySimulator::releaseHeldRequests() { impl_->releaseHolds(); }
void GatewaySimulator::postEvent(const nlohmann::json& event) {
    if (impl_->events()) impl_->events()->post(event);
}
void GatewaySimulator::startPairingTimeline() {
    if (impl_->events()) impl_->events()->startPairingTimeline();
}
void GatewaySimulator::changeBooster(const nlohmann::json& change) {
    if (impl_->booster()) impl_->booster()->applyChange(change);
}
void GatewaySimulator::changeBoosterAfter(double seconds, const nlohmann::json& change) {
    if (impl_->booster()) impl_->booster()->scheduleChange(seconds, change);
}
std::size_t GatewaySimulator::openEventChannelCount() const {
    return impl_->events() ? impl_->events()->openChannelCount() : 0;
}
std::vector<LoggedRequest> GatewaySimulator::requestLog() const { return impl_->log.snapshot(); }
std::size_t GatewaySimulator::requestCount() const { return impl_->log.size(); }

GatewaySimulator::TrafficMark GatewaySimulator::trafficMark() const {
    // The exchange first: a request logged in between is then one begun before the mark.
    TrafficMark mark;
    mark.exchange = platform::activity::newestExchange();
    mark.logged = impl_->log.size();
    return mark;
}

std::vector<LoggedRequest> GatewaySimulator::requestsBegunSince(const TrafficMark& mark) const {
    const auto log = impl_->log.snapshot();
    std::vector<LoggedRequest> begun;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (begunAfter(log[i].exchange, i, mark)) begun.push_back(log[i]);
    return begun;
}

bool GatewaySimulator::begunAfter(std::uint64_t exchange, std::size_t index, const TrafficMark& mark) {
    // A request of this process by its exchange's number; any other by when it arrived.
    return exchange != 0 ? exchange > mark.exchange : index >= mark.logged;
}

std::vector<std::string> GatewaySimulator::callsBegunSince(const TrafficMark& mark) const {
    std::vector<std::string> calls;
    for (const auto& request : requestsBegunSince(mark))
        calls.push_back(request.callName.empty() ? request.path : request.callName);
    return calls;
}

void GatewaySimulator::clearRequestLog() { impl_->log.clear(); }
void GatewaySimulator::setRequestObserver(std::function<void(const LoggedRequest&)> observer) {
    std::lock_guard lock(impl_->observerMutex);
    impl_->observer = std::move(observer);
}

}  // namespace gatewaysim
