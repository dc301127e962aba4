#include "gateway/KSGatewayRequestOperation.h"

#include <deque>
#include <utility>

#include <nlohmann/json.hpp>

#include "gateway/KSGatewayConnector.h"
#include "gateway/KSHTTPRequestSender.h"
#include "platform/foundation/URLSession.h"
#include "support/KSLogger.h"
#include "support/KSText.h"

namespace kestrune {

namespace {

// The steps of request operations that run on this thread, one after another. A step that sets the next state
// while the thread runs steps (a step on the worker queue, or the handling of an answer on the session's queue)
// queues it here, and it runs once the current step has returned, on the same thread: a call goes from state to
// state, and from its finish to the start of the next call, without a thread switch and the wait for a thread to
// wake up. Steps never block, so none waits long behind another.
class StepLoop {
public:
    /// Runs `step` and then every step queued meanwhile. Inside a running loop, runs `step` at once and leaves
    /// what it queues to that loop.
    template <typename Step>
    static void run(Step&& step) {
        if (tlsDue != nullptr) return step();
        std::deque<std::function<void()>> due;
        struct Scope {
            explicit Scope(std::deque<std::function<void()>>* due) { tlsDue = due; }
            ~Scope() { tlsDue = nullptr; }
        } scope(&due);
        step();
        while (!due.empty()) {
            auto next = std::move(due.front());
            due.pop_front();
            next();
        }
    }

    /// `handler` made to run as a step (see run).
    template <typename Handler>
    static auto asStep(Handler handler) {
        return [handler = std::move(handler)](auto&&... args) mutable {
            run([&] { handler(std::forward<decltype(args)>(args)...); });
        };
    }

    /// Queues `step` behind the running one when this thread runs steps; false when it does not.
    static bool queueBehindCurrent(std::function<void()> step) {
        if (tlsDue == nullptr) return false;
        tlsDue->push_back(std::move(step));
        return true;
    }

private:
    static thread_local std::deque<std::function<void()>>* tlsDue;
};

thread_local std::deque<std::function<void()>>* StepLoop::tlsDue = nullptr;

}  // namespace

KSGatewayRequestOperation::KSGatewayRequestOperation(std::optional<platform::URLRequest> request,
                                                     std::uint64_t retryCount, double retrySleepTime,
                                                     double customHttpTimeout,
                                                     std::weak_ptr<KSGatewayConnector> connector,
                                                     const std::string& name, Completion completion)
    : completion_(std::move(completion)),
      request_(std::move(request)),
      connector_(std::move(connector)),
      retryCount_(retryCount),
      retrySleepTime_(retrySleepTime),
      customHttpTimeout_(customHttpTimeout),
      worker_(platform::DispatchQueue::global(platform::QualityOfService::Default)) {
    setName(name);
    setReady(true);
}

std::string KSGatewayRequestOperation::stringFromOperationState(std::uint64_t state) {
    switch (state) {
        case KSOperationStateStart: return "KSOperationStateStart";
        case KSOperationStateMissedContext: return "KSOperationStateMissedContext";
        case KSOperationStatePrepareRequest: return "KSOperationStatePrepareRequest";
        case KSOperationStateReadyToRequest: return "KSOperationStateReadyToRequest";
        case KSOperationStateFinish: return "KSOperationStateFinish";
        default: return "KSOperationStateUnknown";
    }
}

void KSGatewayRequestOperation::start() {
    auto keepAlive = weak_from_this().lock();
    if (isCancelled()) {
        KSLogDebug("%@: operation was cancelled", name());
        exitCompletionWithStatus(KSGatewayRequestOperationResultCancelled, std::nullopt);
        return;
    }
    bool hasRequest = false;
    {
        std::lock_guard lock(mutex_);
        hasRequest = request_.has_value();
    }
    if (!hasRequest) {
        KSLogDebug("%@: No URL request object specified, aborting", name());
        exitCompletionWithStatus(KSGatewayRequestOperationResultFailedOther, std::nullopt);
        return;
    }
    KSLogDebug("%@: starting operation (retryCount=%lu, retryTime=%.1f)", name(), retryCount_.load(), retrySleepTime_);
    if (!isExecuting()) {
        setReady(false);
        setExecuting(true);
        setFinished(false);
    }
    KSLogDebug("%@: operation started", name());
    setOperationState(KSOperationStateStart);
}

void KSGatewayRequestOperation::cancel() {
    platform::Operation::cancel();
    if (isFinished()) return;
    auto self = std::static_pointer_cast<KSGatewayRequestOperation>(shared_from_this());
    if (isExecuting()) {
        std::shared_ptr<platform::URLSessionDataTask> exchange;
        {
            // Either the send has not begun (and sees the flag: nothing goes out) or its exchange is here to end.
            std::lock_guard lock(exchangeMutex_);
            exchange = exchange_;
        }
        if (exchange && exchange->state() != platform::URLSessionDataTask::State::Completed) {
            exchange->cancel();  // its completion ends the operation with Cancelled
            return;
        }
    }
    // Not started yet (it finishes now, and its queue drops it without starting it), waiting for a retry or for a
    // login, or between two steps: end now rather than when the turn, the wait or the login is over. A login in
    // flight goes on without it and keeps its context for the next call, which joins it if it is still on its way.
    worker_->async([self] {
        KSLogInfo("%@: operation was cancelled", self->name());
        self->exitCompletionWithStatus(KSGatewayRequestOperationResultCancelled, std::nullopt);
    });
}

void KSGatewayRequestOperation::setAnswerInspector(std::function<void(const platform::JSON&)> inspector) {
    std::lock_guard lock(mutex_);
    answerInspector_ = std::move(inspector);
}

void KSGatewayRequestOperation::finish() {
    auto keepAlive = weak_from_this().lock();
    if (isFinished()) return;
    if (isExecuting()) setExecuting(false);
    setFinished(true);
    KSLogDebug("%@: operation finished", name());
}

void KSGatewayRequestOperation::setOperationState(std::uint64_t state) {
    operationState_ = state;
    auto self = std::static_pointer_cast<KSGatewayRequestOperation>(shared_from_this());
    if (StepLoop::queueBehindCurrent([self] { self->dispatch(); })) return;
    worker_->async([self] { StepLoop::run([&self] { self->dispatch(); }); });
}

void KSGatewayRequestOperation::dispatch() {
    const auto state = operationState_.load();
    if (state != KSOperationStateFinish && isCancelled()) {
        // Cancelled between two steps (after a retry wait, a login): nothing more is sent.
        KSLogInfo("%@: operation was cancelled", name());
        exitCompletionWithStatus(KSGatewayRequestOperationResultCancelled, std::nullopt);
        return;
    }
    KSLogDebug("%@: dispatch flow for state: %@", name(), stringFromOperationState(state));
    switch (state) {
        case KSOperationStateStart: return startFlow();
        case KSOperationStateMissedContext: return missedContextFlow();
        case KSOperationStatePrepareRequest: return prepareRequestFlow();
        case KSOperationStateReadyToRequest: return readyToRequestFlow();
        case KSOperationStateFinish: return finishFlow();
        default: return;
    }
}

void KSGatewayRequestOperation::startFlow() {
    KSLogDebug("%@: start flow", name());
    auto connector = connector_.lock();
    if (connector && connector->contextAvailable()) {
        setOperationState(KSOperationStatePrepareRequest);
    } else {
        setOperationState(KSOperationStateMissedContext);
    }
}

void KSGatewayRequestOperation::missedContextFlow() {
    KSLogDebug("%@: missed context flow", name());
    auto connector = connector_.lock();
    if (!connector) {
        exitCompletionWithStatus(KSGatewayRequestOperationResultFailedOther, std::nullopt);
        return;
    }
    std::weak_ptr<KSGatewayRequestOperation> weak =
        std::static_pointer_cast<KSGatewayRequestOperation>(shared_from_this());
    connector->updateContextWithCompletion([weak](bool success) {
        auto self = weak.lock();
        if (!self || self->isCancelled()) return;  // a cancel has answered already
        if (success) {
            KSLogDebug("%@: context was retrieved", self->name());
            self->setOperationState(KSOperationStatePrepareRequest);
            return;
        }
        auto connector = self->connector_.lock();
        if (connector && connector->gatewayReachableByWLAN()) {
            KSLogDebug("%@: couldn't retrieve context", self->name());
            self->retryWithState(KSOperationStateMissedContext, KSGatewayRequestOperationResultFailedAuth);
        } else {
            KSLogDebug(
                "Not connected to WLAN, refining error to KSGatewayRequestOperationResultFailedNetworkWLANUnreachable");
            self->exitCompletionWithStatus(KSGatewayRequestOperationResultFailedNetworkWLANUnreachable, std::nullopt);
        }
    });
}

void KSGatewayRequestOperation::prepareRequestFlow() {
    KSLogDebug("%@: prepare request flow", name());
    auto connector = connector_.lock();
    bool configured = false;
    {
        std::lock_guard lock(mutex_);
        configured = connector && connector->configureHeadersForRequest(request_ ? &*request_ : nullptr);
        if (configured && customHttpTimeout_ != connector->timeoutSeconds()) {
            KSLogDebug("Setting custom HTTP request timeout to: %f", customHttpTimeout_);
            request_->setTimeoutInterval(customHttpTimeout_);
        }
    }
    if (!configured) {
        KSLogDebug("%@: couldn't configure request header", name());
        exitCompletionWithStatus(KSGatewayRequestOperationResultFailedOther, std::nullopt);
        return;
    }
    setOperationState(KSOperationStateReadyToRequest);
}

void KSGatewayRequestOperation::readyToRequestFlow() {
    KSLogDebug("%@: ready to request flow", name());
    auto connector = connector_.lock();
    std::optional<platform::URLRequest> request;
    std::function<void(const platform::JSON&)> inspector;
    {
        std::lock_guard lock(mutex_);
        request = request_;
        inspector = answerInspector_;
    }
    if (!connector || !request) {
        exitCompletionWithStatus(KSGatewayRequestOperationResultFailedOther, std::nullopt);
        return;
    }
    // The check and the send are one step for cancel(), which looks for the exchange under the same lock.
    std::unique_lock sending(exchangeMutex_);
    if (isCancelled()) {  // cancelled while this step was being reached: nothing goes out
        sending.unlock();
        exitCompletionWithStatus(KSGatewayRequestOperationResultCancelled, std::nullopt);
        return;
    }
    if (KSLogger::sharedInstance()->wantsLevel(KSLogLevelDebug)) {
        std::string headers;
        for (const auto& [field, value] : request->allHTTPHeaderFields()) headers += field + ": " + value + "\n";
        KSLogDebug("\n\n=====Outgoing HTTP request=====\nURL: %@\nHeaders: %@\nPayload: %@\n",
                   request->url() ? request->url()->absoluteString() : std::string("(null)"), headers,
                   request->httpBody());
    }
    auto self = std::static_pointer_cast<KSGatewayRequestOperation>(shared_from_this());
    // The answer is handled on the session's queue, and the steps it leads to follow on that thread.
    auto sender = connector->requestSender();
    auto exchange = sender->sendHTTPRequest(*request, inspector, StepLoop::asStep([self](std::uint64_t result,
                                                                             std::optional<platform::JSON> answer) {
        {
            std::lock_guard lock(self->exchangeMutex_);
            self->exchange_.reset();
        }
        KSLogDebug("%@: request returned result: %@", self->name(), stringFromGatewayRequestOperationResult(result));
        if (self->isCancelled()) {
            // The answer of a call cancelled while in flight is dropped, whatever it says.
            KSLogInfo("%@: operation was cancelled", self->name());
            return self->exitCompletionWithStatus(KSGatewayRequestOperationResultCancelled, std::nullopt);
        }
        switch (result) {
            case KSGatewayRequestOperationResultSucceeded:
                return self->exitCompletionWithStatus(result, std::move(answer));
            case KSGatewayRequestOperationResultCancelled:
                return self->exitCompletionWithStatus(result, std::nullopt);
            case KSGatewayRequestOperationResultFailedAuth:
                return self->retryWithState(KSOperationStateMissedContext, result);
            default:
                return self->retryWithState(KSOperationStateReadyToRequest, result);
        }
    }));
    if (exchange) exchange_ = exchange;  // may have answered already: cancel() looks at its state
}

void KSGatewayRequestOperation::finishFlow() {
    KSLogDebug("%@: finish flow", name());
    finish();
}

bool KSGatewayRequestOperation::canRetry() {
    const bool can = !isCancelled() && retryCount_.load() != 0;
    KSLogDebug("%@: can retry: %@ (isCancelled: %@; retry count: %ld)", name(), ks_stringFromBool(can),
               ks_stringFromBool(isCancelled()), retryCount_.load());
    return can;
}

void KSGatewayRequestOperation::retryWithState(std::uint64_t state, std::uint64_t result) {
    if (!canRetry()) {
        if (isCancelled()) {
            KSLogInfo("%@: operation was cancelled", name());
            exitCompletionWithStatus(KSGatewayRequestOperationResultCancelled, std::nullopt);
        } else {
            KSLogDebug("%@: finish with state: %@", name(), stringFromOperationState(state));
            exitCompletionWithStatus(result, std::nullopt);
        }
        return;
    }
    const auto left = --retryCount_;
    KSLogDebug("%@: retries left: %ld", name(), left);
    if (result != KSGatewayRequestOperationResultFailedTimeout && retrySleepTime_ > 0) {
        KSLogDebug("%@: retry after delay [%.1f], with state: %@", name(), retrySleepTime_,
                   stringFromOperationState(state));
        auto self = std::static_pointer_cast<KSGatewayRequestOperation>(shared_from_this());
        worker_->after(retrySleepTime_, [self, state] { self->setOperationState(state); });
        return;
    }
    KSLogDebug("%@: retry with state: %@", name(), stringFromOperationState(state));
    setOperationState(state);
}

void KSGatewayRequestOperation::exitCompletionWithStatus(std::uint64_t result, std::optional<platform::JSON> response) {
    Completion completion;
    {
        std::lock_guard lock(mutex_);
        completion = std::move(completion_);
        completion_ = nullptr;
    }
    if (completion) {
        completion(result, result == KSGatewayRequestOperationResultSucceeded ? std::move(response) : std::nullopt);
    }
    setOperationState(KSOperationStateFinish);
}

}  // namespace kestrune
