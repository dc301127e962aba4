#pragma once
// Base of every queued service job. The job starts its gateway requests in main() and returns; it stays
// executing until its last request has answered and it calls finish(). Services queue it on their own serial
// queue and hand it back as a KSCancelableOperationProtocol token.
//
//   class KSFetchOperation : public KSAsyncOperation {
//   public:
//       KSFetchOperation() : KSAsyncOperation("KSFetchOperation") { setReady(true); }
//       void main() override { request->performRequestWithCompletion([this](auto r) { ...; finish(); }); }
//   };
//   op->setFinishOnCancel(true); queue.addOperation(op); return op;   // the token
//
// Traps: with finishOnCancel a cancelled job leaves its queue at once, but its requests keep running and their
// completions still arrive: check isCancelled() before calling handlers.
#include <atomic>
#include <string>

#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSFlaggedOperation.h"

namespace kestrune {

class KSAsyncOperation : public KSFlaggedOperation, public KSCancelableOperationProtocol {
public:
    /// `className` names the job in its log lines. Subclasses end their constructor with setReady(true).
    explicit KSAsyncOperation(const std::string& className);

    void start() override;
    void main() override {}
    void cancel() override;
    /// Ends the job: executing off, finished on. Call once, after the last request's completion.
    void finish();

    bool finishOnCancel() const { return finishOnCancel_.load(); }
    void setFinishOnCancel(bool value) { finishOnCancel_ = value; }

private:
    std::atomic<bool> finishOnCancel_{false};
};

}  // namespace kestrune
