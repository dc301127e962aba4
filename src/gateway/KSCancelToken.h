#pragma once
// The cancel token of flow work whose answer may come late and that is not itself a service job: a delayed
// wait, a check made of a wait and the jobs after it, a test, every wait of a model until its flow ends.
// Whoever starts the work makes a token for it and keeps it; it cancels the token when the answer is no longer
// wanted (a newer request replaces it, the screen goes, the flow ends). Every handler of the work tests the
// token's cancelled flag first and drops the answer when it is set: that test is the only thing that decides
// whether an answer comes too late (no counters, no comparison with the current request). A service job run
// for the work is tracked by its token: cancelling the token cancels the job, and with it its exchange.
//
//   if (check_) check_->cancel();                 // the check before it is no longer wanted
//   auto check = std::make_shared<KSCancelToken>();
//   check_ = check;
//   platform::DispatchQueue::main()->after(1.0, ks_bindWeak(weak_from_this(), check, [check](Model& self) {
//       check->track(self.services->checker()->check(                          // cancelled during the wait: not here
//           ks_bindWeak(self.weak_from_this(), check, [](Model& self, std::int64_t status) {
//               ...                                                          // cancelled while the job ran: not here
//           })));
//   }));
//
// The binding (ks_bindWeak, KSBind.h) makes the test of the token, of the owner and of the flow's scope; a handler
// written by hand tests the token's flag first. Service jobs need no token of their own: the job a service hands
// back is the token, and its late answer is dropped in KSAsyncOperation::performRequest. Weak captures answer
// another question (does the receiver still live), not whether its answer is still wanted.
//
// Traps:
// - A cancelled token stays cancelled: new work gets a new token.
// - Cancel and track on the main thread; the flag may be read anywhere.
#include <atomic>
#include <memory>
#include <mutex>

#include "gateway/KSCancelableOperationProtocol.h"

namespace kestrune {

class KSCancelToken final : public KSCancelableOperationProtocol {
public:
    /// Sets the flag and cancels the tracked job, if it still runs.
    void cancel() override;
    bool isCancelled() const override { return cancelled_.load(); }

    /// The service job that the work runs now (held weakly): cancelled with the token, at once when the token
    /// already is. Replaces the job tracked before.
    void track(const std::shared_ptr<KSCancelableOperationProtocol>& job);
    /// The tracked job while it lives; null otherwise.
    std::shared_ptr<KSCancelableOperationProtocol> job() const;
    /// Forgets the tracked job without cancelling it.
    void untrack();

private:
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::weak_ptr<KSCancelableOperationProtocol> job_;
};

}  // namespace kestrune
