#pragma once
// Base of every queued service job. The job starts its gateway requests in main() and returns; it stays
// executing until its last request has answered and it calls finish(). Services queue it on their own serial
// queue and hand it back as a KSCancelableOperationProtocol token.
//
//   class KSFetchOperation : public KSAsyncOperation {
//   public:
//       KSFetchOperation() : KSAsyncOperation("KSFetchOperation") { setReady(true); }
//       void main() override {
//           performRequest(request, [this](std::int64_t result) { ...; finish(); });
//       }
//   };
//   op->setFinishOnCancel(true); queue.addOperation(op); return op;   // the token
//
// performRequest runs a request as part of the job: cancelling the job cancels the request and the exchange
// under it, and a cancelled job's late answer is dropped in that one place (the job finishes instead of
// hearing it). A job marked as the host's own query (setHostQuery) marks its requests so, and the end of a flow
// does not cancel them.
//
// Traps: a request run without performRequest is not cancelled with the job, and its completion still
// arrives after a cancel: check isCancelled() before calling handlers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSFlaggedOperation.h"

namespace kestrune {

class KSRequest;

class KSAsyncOperation : public KSFlaggedOperation, public KSCancelableOperationProtocol {
public:
    /// `className` names the job in its log lines. Subclasses end their constructor with setReady(true).
    explicit KSAsyncOperation(const std::string& className);
    ~KSAsyncOperation() override;

    void start() override;
    void main() override {}
    /// Marks the job cancelled and cancels the requests it runs; with finishOnCancel the job finishes at once.
    void cancel() override;
    /// Ends the job: executing off, finished on. Call once, after the last request's completion.
    void finish();

    bool finishOnCancel() const { return finishOnCancel_.load(); }
    void setFinishOnCancel(bool value) { finishOnCancel_ = value; }
    bool isHostQuery() const { return hostQuery_.load(); }
    void setHostQuery(bool value) { hostQuery_ = value; }
    /// A job that sends a change the user confirmed (set by the job's constructor): queued while its flow runs,
    /// the flow's end waits for it to finish rather than refuse its change on the way (see KSQueuedService).
    bool isWrite() const { return write_.load(); }
    void setWrite(bool value) { write_ = value; }
    /// Counts the job as a flow write until it finishes (false when the connector refuses flow writes now).
    bool holdFlowWrite(const std::shared_ptr<class KSGatewayConnector>& connector);

    /// Runs `request` for this job. `completion` gets the result on the main thread, unless the job was
    /// cancelled (or released) by then: the answer is dropped and a cancelled job finishes.
    void performRequest(const std::shared_ptr<KSRequest>& request, std::function<void(std::int64_t result)> completion);

private:
    std::atomic<bool> finishOnCancel_{false};
    std::atomic<bool> hostQuery_{false};
    std::atomic<bool> write_{false};
    std::shared_ptr<class KSGatewayConnector> heldWriteConnector_;  // set while the job counts as a flow write
    std::uint64_t heldWriteGeneration_ = 0;
    std::mutex requestsMutex_;
    std::vector<std::weak_ptr<KSRequest>> requests_;  // the requests run for the job, cancelled with it
};

}  // namespace kestrune
