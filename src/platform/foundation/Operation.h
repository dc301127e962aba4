#pragma once
// One unit of work for an OperationQueue (OperationQueue.h).
//
// A plain (synchronous) operation overrides main(); the queue calls start() on a background thread, which runs
// main() and marks the operation finished when main() returns:
//
//   class Resize : public platform::Operation {
//       void main() override { if (!isCancelled()) resizeImages(); }
//   };
//   queue->addOperation(std::make_shared<Resize>());
//
// An asynchronous operation keeps its own ready/executing/finished flags, overrides start() and the state
// readers, and calls stateDidChange() after each change of a flag, so the queue that owns it takes another
// look (starts it once it is ready, frees its slot once it is finished):
//
//   class Fetch : public platform::Operation {
//   public:
//       bool isReady() const override { return ready_; }
//       bool isExecuting() const override { return executing_; }
//       bool isFinished() const override { return finished_; }
//       bool isAsynchronous() const override { return true; }
//       void start() override { executing_ = true; stateDidChange(); sendRequest(); }  // returns at once
//       void finish() { executing_ = false; finished_ = true; stateDidChange(); }     // from the answer
//   private:
//       std::atomic<bool> ready_{true}, executing_{false}, finished_{false};
//   };
//
// Traps:
// - Always make operations with std::make_shared: the queue holds them as shared_ptr.
// - An asynchronous operation that never reports finished keeps its queue's slot (and itself) forever.
// - cancel() only sets the cancelled flag; stopping the work, and finishing, is the operation's own business.
//   A cancelled operation that is not finished is still started by its queue; the default start() then
//   marks it finished without calling main().
// - The state readers may be called from any thread, often while the operation runs on another: keep them
//   cheap, non-blocking and thread-safe (atomics), and never call back into the queue from them.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

namespace detail {
class OperationQueueCore;
}

class Operation : public std::enable_shared_from_this<Operation> {
public:
    Operation() = default;
    virtual ~Operation() = default;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    /// Called by the queue on a background thread. Default: a cancelled operation is marked finished at once;
    /// otherwise it is marked executing, main() runs, and it is marked finished.
    virtual void start();
    /// The work of a synchronous operation. Default: nothing.
    virtual void main() {}
    /// Sets the cancelled flag (and lets the owning queue take another look).
    virtual void cancel();

    bool isCancelled() const { return cancelled_.load(); }
    /// Default: always ready.
    virtual bool isReady() const { return true; }
    virtual bool isExecuting() const { return executing_.load(); }
    virtual bool isFinished() const { return finished_.load(); }
    /// Default: false. An asynchronous operation answers true.
    virtual bool isAsynchronous() const { return false; }

    std::string name() const;
    void setName(std::string name);

protected:
    /// Tells the owning queue (if any) that isReady, isExecuting or isFinished may have changed. Call it after
    /// every change of such a flag, never while holding a lock that a state reader takes.
    void stateDidChange();

private:
    friend class detail::OperationQueueCore;

    std::atomic<bool> cancelled_{false};
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};

    mutable std::mutex mutex_;  // guards name_ and owner_
    std::string name_;
    std::weak_ptr<detail::OperationQueueCore> owner_;
    bool enqueued_ = false;  // once added to a queue, never added again
};

}  // namespace platform
