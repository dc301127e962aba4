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
// Flow scope: a job belongs to the scope current when it is made (KSFlowScope::current()), whatever is current
// later. Its main() runs entered in that scope, its requests take it, and their completions run in it. A job
// that will send a change (setWrite) counts on its scope from when it is queued (holdFlowWrite, done by
// KSQueuedService) until it finishes, so that the end of its flow waits for it rather than refusing the change.
//
// Traps: a request run without performRequest is not cancelled with the job, and its completion still
// arrives after a cancel: check isCancelled() before calling handlers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include "support/KSCallSite.h"
#include <string>
#include <vector>

#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSFlaggedOperation.h"
#include "gateway/KSFlowScope.h"

namespace kestrune {

class KSRequest;

class KSAsyncOperation : public KSFlaggedOperation, public KSCancelableOperationProtocol {
public:
    /// `className` names the job in its log lines. Subclasses end their constructor with setReady(true).
    /// `site`: the concrete job's constructor, named if its scope has to be guessed.
    explicit KSAsyncOperation(const std::string& className,
                              KSCallSite site = KSCallSite::current());
    ~KSAsyncOperation() override;

    void start() override;
    void main() override {}
    /// Marks the job cancelled and cancels the requests it runs; with finishOnCancel the job finishes at once.
    void cancel() override;
    bool isCancelled() const override { return platform::Operation::isCancelled(); }
    /// Ends the job: executing off, finished on. Call once, after the last request's completion; a second call
    /// changes nothing but logs "operation finished" again.
    void finish();

    bool finishOnCancel() const { return finishOnCancel_.load(); }
    void setFinishOnCancel(bool value) { finishOnCancel_ = value; }
    bool isHostQuery() const { return hostQuery_.load(); }
    void setHostQuery(bool value) { hostQuery_ = value; }
    /// A job that sends a change the user confirmed (set by the job's constructor): queued while its flow runs,
    /// the flow's end waits for it to finish rather than refuse its change on the way (see KSQueuedService).
    bool isWrite() const { return write_.load(); }
    void setWrite(bool value) { write_ = value; }
    /// Counts the job as a write of its scope until it finishes (false when it has no scope or the scope is
    /// closed).
    bool holdFlowWrite();
    /// The scope the job belongs to (null: none, or a host query).
    std::shared_ptr<KSFlowScope> flowScope() const;
    void setFlowScope(std::shared_ptr<KSFlowScope> scope);

    /// Runs `request` for this job. `completion` gets the result on the main thread, unless the job was
    /// cancelled (or released) by then: the answer is dropped and a cancelled job finishes.
    void performRequest(const std::shared_ptr<KSRequest>& request, std::function<void(std::int64_t result)> completion);

private:
    std::atomic<bool> finishOnCancel_{false};
    std::atomic<bool> hostQuery_{false};
    std::atomic<bool> write_{false};
    mutable std::mutex requestsMutex_;  // guards scope_, heldWrite_ and requests_
    std::shared_ptr<KSFlowScope> scope_;
    std::shared_ptr<KSFlowScope> heldWrite_;  // set while the job counts as a write of its scope
    std::vector<std::weak_ptr<KSRequest>> requests_;  // the requests run for the job, cancelled with it
};

}  // namespace kestrune
