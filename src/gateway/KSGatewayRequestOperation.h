#pragma once
// Runs one gateway call from start to finish on the connector's serial request queue: logs in when the
// connector has no context, adds the headers, sends, classifies the outcome, retries within the budget of the
// request's policy, and calls its completion exactly once.
//
// One state, one flow: Start -> (MissedContext ->) PrepareRequest -> ReadyToRequest -> Finish. A 401 goes back to
// MissedContext (fresh login), other failures back to ReadyToRequest, each using up one retry; retries wait
// `retrySleepTime` on the clock, except after a time-out.
//
// Threads: a step that sets the next state while its thread runs steps leaves it to run there right after
// itself, so a call goes from state to state, and from its finish to the start of the next call on the queue,
// without a thread switch. A state set from anywhere else (start by the queue, the end of a retry's wait, a login
// answered on the main queue) is stepped on the default global queue. The answer of an exchange is handled on
// the URL session's queue, and the steps it leads to follow on that thread. Steps never block.
//
// Cancelling stops the call wherever it is: the exchange in flight is ended (the gateway's answer is not
// waited for), a retry wait is not waited out, a login in flight is not waited for, and no state after it sends
// anything. The completion then runs with Cancelled and the operation finishes at once, so the connector's
// one-at-a-time queue moves on at once; one cancelled before its turn finishes too, and the queue drops it without
// starting it. The login goes on without the call and stores its context for the next one, which joins it while
// it is still on its way (KSGatewayConnector::updateContextWithCompletion): no second login beside it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSFlaggedOperation.h"
#include "gateway/KSRequestResult.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/URLRequest.h"

namespace platform {
class URLSessionDataTask;
}

namespace kestrune {

class KSGatewayConnector;

enum KSOperationState : std::uint64_t {
    KSOperationStateStart = 0,
    KSOperationStateMissedContext = 1,
    KSOperationStatePrepareRequest = 2,
    KSOperationStateReadyToRequest = 3,
    KSOperationStateFinish = 4,
};

class KSGatewayRequestOperation : public KSFlaggedOperation {
public:
    using Completion = std::function<void(std::uint64_t result, std::optional<platform::JSON> answer)>;

    KSGatewayRequestOperation(std::optional<platform::URLRequest> request, std::uint64_t retryCount,
                              double retrySleepTime, double customHttpTimeout,
                              std::weak_ptr<KSGatewayConnector> connector, const std::string& name,
                              Completion completion);

    void start() override;
    void cancel() override;
    void finish();
    /// Sees each parsed answer before anything of it is logged (secrets are registered there).
    void setAnswerInspector(std::function<void(const platform::JSON&)> inspector);

    std::uint64_t operationState() const { return operationState_.load(); }
    std::uint64_t retryCount() const { return retryCount_.load(); }

    static std::string stringFromOperationState(std::uint64_t state);

private:
    void setOperationState(std::uint64_t state);
    void dispatch();
    void startFlow();
    void missedContextFlow();
    void prepareRequestFlow();
    void readyToRequestFlow();
    void finishFlow();
    bool canRetry();
    void retryWithState(std::uint64_t state, std::uint64_t result);
    void exitCompletionWithStatus(std::uint64_t result, std::optional<platform::JSON> response);

    std::mutex mutex_;  // guards completion_, request_ and answerInspector_
    Completion completion_;
    // Guards exchange_, and makes "not cancelled yet, send" one step for cancel(); re-entrant because an exchange
    // that cannot be made answers at once, on the sending thread.
    std::recursive_mutex exchangeMutex_;
    std::shared_ptr<platform::URLSessionDataTask> exchange_;  // the exchange in flight, if any
    std::optional<platform::URLRequest> request_;
    std::weak_ptr<KSGatewayConnector> connector_;
    std::atomic<std::uint64_t> retryCount_;
    const double retrySleepTime_;
    const double customHttpTimeout_;
    std::atomic<std::uint64_t> operationState_{KSOperationStateStart};
    std::shared_ptr<platform::DispatchQueue> worker_;
    std::function<void(const platform::JSON&)> answerInspector_;  // guarded by mutex_
};

}  // namespace kestrune
