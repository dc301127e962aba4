#include "platform/foundation/URLSession.h"

#include <curl/curl.h>

#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/foundation/Activity.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainQueue.h"

namespace platform {

// What the task, its deadline and the network thread share. `completed` is the once-flag: whoever sets it
// first (answer, failure, deadline or cancel) delivers the one completion.
struct URLSessionDataTask::Core {
    Core(URLRequest request, std::uint64_t identifier, std::shared_ptr<DispatchQueue> queue,
         URLSession::CompletionHandler completion)
        : request(std::move(request)),
          identifier(identifier),
          queue(std::move(queue)),
          completion(std::move(completion)) {}

    /// Queues the completion on the delegate queue, then ends the exchange; false when already completed. From the
    /// network thread (`fromNetworkThread`), the completion runs at once there when the delegate queue is idle.
    bool complete(std::optional<std::string> data, std::shared_ptr<URLResponse> response, std::optional<URLError> error,
                  bool fromNetworkThread = false);

    const URLRequest request;
    const std::uint64_t identifier;
    const std::shared_ptr<DispatchQueue> queue;
    std::atomic<State> state{State::Suspended};
    std::atomic<bool> completed{false};

    std::mutex mutex;
    URLSession::CompletionHandler completion;  // guarded by mutex
    std::uint64_t exchange = 0;                // guarded by mutex; 0 while none began
    Clock::ScheduleId deadline = 0;            // guarded by mutex; 0 when none is pending
};

namespace {

using Core = URLSessionDataTask::Core;

thread_local bool tlsIsNetworkThread = false;

// The network thread's wait with no transfer: a day, i.e. until a command wakes it.
constexpr int kIdleWaitMs = 24 * 3600 * 1000;

std::int64_t errorCodeFor(CURLcode result) {
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kURLErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return kURLErrorCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return kURLErrorTimedOut;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return kURLErrorNetworkConnectionLost;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return kURLErrorUnsupportedURL;
    case CURLE_URL_MALFORMAT:
        return kURLErrorBadURL;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return kURLErrorBadServerResponse;
    default:
        return kURLErrorUnknown;
    }
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// One exchange as the network thread sees it. Lives on that thread only, from start to completion or abort.
struct Transfer {
    explicit Transfer(std::shared_ptr<Core> taskCore) : core(std::move(taskCore)) {}
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    std::shared_ptr<Core> core;
    std::uint64_t exchange = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string body;
    std::string received;
    HTTPHeaderFields fields;
    std::string httpVersion = "HTTP/1.1";
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->received.append(data, size * count);
    return size * count;
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line = trimmed(std::string_view(data, size * count));
    const std::string_view raw(data, size * count);
    if (line.substr(0, 5) == "HTTP/") {
        // A new status line (after a 1xx answer) starts the header fields afresh.
        transfer->fields.clear();
        transfer->httpVersion = std::string(line.substr(0, line.find(' ')));
    } else if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
        if (!transfer->fields.empty() && !line.empty()) transfer->fields.back().second += " " + std::string(line);
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        transfer->fields.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                      std::string(trimmed(line.substr(colon + 1))));
    }
    return size * count;
}

// Called once the connection is up, just before the request goes out: the local port names the exchange.
int onConnected(void* user, char*, char*, int, int localPort) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->core->completed.load()) return CURL_PREREQFUNC_ABORT;
    activity::exchangeConnected(transfer->exchange, localPort);
    return CURL_PREREQFUNC_OK;
}

// The process's one network thread: a curl multi handle driven by a loop that other threads wake up.
class NetworkThread {
public:
    static NetworkThread& shared() {
        static NetworkThread* instance = new NetworkThread();  // lives for the process: its thread never stops
        return *instance;
    }

    void start(std::shared_ptr<Core> core) { post(Command{true, std::move(core)}); }
    void abort(std::shared_ptr<Core> core) { post(Command{false, std::move(core)}); }

private:
    struct Command {
        bool start;
        std::shared_ptr<Core> core;
    };

    NetworkThread() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        std::thread([this] {
            tlsIsNetworkThread = true;
            MainQueue::deferWakeUpsOnThisThread();
            loop();
        }).detach();
    }

    void post(Command command) {
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(std::move(command));
        }
        // The network thread posts from a completion it runs, and takes its commands before it waits again.
        if (!tlsIsNetworkThread) curl_multi_wakeup(multi_);
    }

    bool commandsWaiting() {
        std::lock_guard lock(mutex_);
        return !commands_.empty();
    }

    void loop() {
        bool wakeWaitedOneTurn = false;
        for (;;) {
            std::deque<Command> commands;
            {
                std::lock_guard lock(mutex_);
                commands.swap(commands_);
            }
            for (auto& command : commands) {
                if (command.start) {
                    begin(std::move(command.core));
                } else {
                    drop(command.core.get());
                }
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                if (transfer) finish(transfer, message->data.result);
            }
            if (commandsWaiting()) continue;
            // The main thread is woken for the completions run above once this thread has nothing left to do
            // but wait, not before the exchange they started goes out. That exchange is only connecting yet: its
            // request leaves on the next turn, as soon as the connection is up, which on a near host is at once.
            // So a look without waiting comes first, and when something is ready that turn is taken before the
            // wake-up (on a virtual machine a system call that costs about as much as sending the request, and a
            // thread that takes a processor while the gateway answers); only that one turn, so a transfer that
            // keeps the network busy never holds the wake-up back.
            if (MainQueue::hasDeferredWake() && !wakeWaitedOneTurn) {
                int ready = 0;
                curl_multi_poll(multi_, nullptr, 0, 0, &ready);
                // The look takes the wake-up of a command posted meanwhile too: that command is taken now, not
                // left until the thread's next wake-up.
                if (ready > 0 || commandsWaiting()) {
                    wakeWaitedOneTurn = true;
                    continue;
                }
            }
            wakeWaitedOneTurn = false;
            MainQueue::flushDeferredWake();
            // With no transfer the thread sleeps until a command wakes it (curl shortens the wait for timers
            // of its own); with transfers curl's time-outs drive it, and a second is the longest look away.
            curl_multi_poll(multi_, nullptr, 0, running > 0 ? 1000 : kIdleWaitMs, nullptr);
        }
    }

    void begin(std::shared_ptr<Core> core) {
        if (core->completed.load()) return;  // cancelled or timed out before it reached this thread
        auto transfer = std::make_unique<Transfer>(core);
        {
            std::lock_guard lock(core->mutex);
            transfer->exchange = core->exchange;
        }
        if (!configure(*transfer) || curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
            core->complete(std::nullopt, nullptr, URLError::make(kURLErrorUnknown));
            return;
        }
        Core* key = core.get();
        transfers_[key] = std::move(transfer);
    }

    static bool configure(Transfer& transfer) {
        const URLRequest& request = transfer.core->request;
        transfer.easy = curl_easy_init();
        if (!transfer.easy || !request.url()) return false;
        CURL* easy = transfer.easy;
        transfer.url = request.url()->stringWithoutFragment();

        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        if (curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()) != CURLE_OK) return false;
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        // The deadline lives on platform::Clock; this real-time limit only stops a transfer that nobody ends.
        const TimeInterval timeout =
            request.timeoutInterval() > 0 ? request.timeoutInterval() : URLRequest::kDefaultTimeoutInterval;
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>((timeout * 2 + 60) * 1000));

        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeaderLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &onConnected);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);

        const std::string& method = request.httpMethod();
        const bool sendsBody = request.httpBody().has_value() || method == "POST";
        if (sendsBody) {
            transfer.body = request.httpBody().value_or("");
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        } else if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }

        bool hasExpect = false;
        for (const auto& [name, value] : request.allHTTPHeaderFields()) {
            if (name.empty() || hasLineBreak(name) || name.find(':') != std::string::npos || hasLineBreak(value)) continue;
            if (equalsIgnoringCase(name, "Expect")) hasExpect = true;
            // curl reads "Name:" as "remove the header"; "Name;" sends it empty.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            transfer.headers = curl_slist_append(transfer.headers, line.c_str());
        }
        // No "Expect: 100-continue" round trip before a large body.
        if (!hasExpect) transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        return true;
    }

    void finish(Transfer* transfer, CURLcode result) {
        auto owned = take(transfer->core.get());
        if (!owned) return;
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(owned->easy, CURLINFO_RESPONSE_CODE, &status);
            auto response = std::make_shared<HTTPURLResponse>(owned->core->request.url(), static_cast<int>(status),
                                                              std::move(owned->fields), owned->httpVersion);
            owned->core->complete(std::move(owned->received), std::move(response), std::nullopt, true);
        } else {
            owned->core->complete(std::nullopt, nullptr, URLError::make(errorCodeFor(result)), true);
        }
    }

    // Stops a transfer whose task completed elsewhere (deadline or cancel).
    void drop(Core* core) { take(core); }

    std::unique_ptr<Transfer> take(Core* core) {
        auto found = transfers_.find(core);
        if (found == transfers_.end()) return nullptr;
        auto transfer = std::move(found->second);
        transfers_.erase(found);
        curl_multi_remove_handle(multi_, transfer->easy);
        return transfer;
    }

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::deque<Command> commands_;
    std::map<Core*, std::unique_ptr<Transfer>> transfers_;  // network thread only
};

}  // namespace

bool URLSessionDataTask::Core::complete(std::optional<std::string> data, std::shared_ptr<URLResponse> response,
                                        std::optional<URLError> error, bool fromNetworkThread) {
    if (completed.exchange(true)) return false;
    state.store(State::Completed);
    URLSession::CompletionHandler handler;
    std::uint64_t endedExchange = 0;
    Clock::ScheduleId pendingDeadline = 0;
    {
        std::lock_guard lock(mutex);
        handler = std::move(completion);
        completion = nullptr;
        endedExchange = exchange;
        pendingDeadline = deadline;
        deadline = 0;
    }
    if (pendingDeadline != 0) Clock::cancel(pendingDeadline);
    if (handler) {
        DispatchQueue::Task task = [handler = std::move(handler), data = std::move(data), response = std::move(response),
                                    error = std::move(error)]() mutable {
            handler(std::move(data), std::move(response), std::move(error));
        };
        if (!fromNetworkThread || !queue->runNowIfIdle(task)) queue->async(std::move(task));
    }
    // Only after the completion is queued (or has run): the environment must never see the exchange gone and no
    // task queued.
    if (endedExchange != 0) activity::exchangeEnded(endedExchange);
    return true;
}

// --- URLSession ---

std::shared_ptr<URLSession> URLSession::ephemeral() {
    return std::make_shared<URLSession>(DispatchQueue::serial("platform.URLSession.delegateQueue"));
}

URLSession::URLSession(std::shared_ptr<DispatchQueue> delegateQueue) : delegateQueue_(std::move(delegateQueue)) {}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithRequest(const URLRequest& request,
                                                                    CompletionHandler completion) {
    if (!request.url()) return nullptr;
    auto core = std::make_shared<URLSessionDataTask::Core>(request, ++lastTaskIdentifier_, delegateQueue_,
                                                           std::move(completion));
    return std::make_shared<URLSessionDataTask>(std::move(core));
}

// --- URLSessionDataTask ---

void URLSessionDataTask::resume() {
    auto expected = State::Suspended;
    if (!core_->state.compare_exchange_strong(expected, State::Running)) return;
    const TimeInterval timeout = core_->request.timeoutInterval() > 0 ? core_->request.timeoutInterval()
                                                                      : URLRequest::kDefaultTimeoutInterval;
    {
        std::lock_guard lock(core_->mutex);
        if (core_->completed.load()) return;  // cancelled meanwhile
        const auto& url = *core_->request.url();
        const int peerPort = url.port().value_or(url.scheme() == "https" ? 443 : 80);
        core_->exchange = activity::exchangeBegan(peerPort);
        std::shared_ptr<Core> core = core_;
        core_->deadline = Clock::scheduleAfter(timeout, [core] {
            if (core->complete(std::nullopt, nullptr, URLError::make(kURLErrorTimedOut))) {
                NetworkThread::shared().abort(core);
            }
        });
    }
    NetworkThread::shared().start(core_);
}

void URLSessionDataTask::cancel() {
    auto expected = State::Suspended;
    if (core_->state.compare_exchange_strong(expected, State::Completed)) {
        core_->complete(std::nullopt, nullptr, URLError::make(kURLErrorCancelled));
        return;
    }
    if (core_->complete(std::nullopt, nullptr, URLError::make(kURLErrorCancelled))) {
        NetworkThread::shared().abort(core_);
    }
}

URLSessionDataTask::State URLSessionDataTask::state() const { return core_->state.load(); }

const URLRequest& URLSessionDataTask::originalRequest() const { return core_->request; }

std::uint64_t URLSessionDataTask::taskIdentifier() const { return core_->identifier; }

}  // namespace platform
