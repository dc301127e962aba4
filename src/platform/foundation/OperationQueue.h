#pragma once
// A queue that runs Operations (Operation.h) on background threads, in the order they were added, with a
// limit on how many run at once.
//
//   platform::OperationQueue queue;
//   queue.setName("com.example.requests");
//   queue.setMaxConcurrentOperationCount(1);     // a serial queue: one operation at a time
//   auto job = std::make_shared<MyJob>();
//   queue.addOperation(job);
//   ...
//   queue.cancelAllOperations();                 // cancels the waiting ones and the running ones
//
// How it decides:
// - Operations are looked at in the order they were added. One that is finished before its turn is dropped
//   without being started. One that is ready is started (start() on a thread of DispatchQueue::global())
//   when a slot is free; one that is not ready is passed over (later ready ones may go first) and started
//   once it reports that it became ready. A cancelled operation that is not finished is still started; its
//   start() is expected to finish it.
// - A slot stays taken until the operation reports finished (for an asynchronous operation, long after
//   start() returned). Then the queue frees the slot, drops its reference to the operation and starts the
//   next one.
// - The queue looks again whenever an operation calls stateDidChange(), after each start() returns, and on
//   every add, cancel-all and change of the limit.
// - Releasing the OperationQueue object does not stop anything: the operations it holds still run and
//   finish, and the queue's machinery lives until its last operation has left.
//
// Traps:
// - An operation that never becomes ready, or an asynchronous one that never reports finished, keeps the
//   queue's machinery (and itself) alive for good: a leak, as on the platform.
// - An operation can be added to one queue once; adding it again (to any queue) is ignored.
// - operationCount() and operations() are snapshots; an operation that has just finished may still be counted
//   until the queue has taken its next look.
// - All work goes through DispatchQueue, so a TaskEnvironment's runUntilIdle() waits for start() and main()
//   of every operation, but not for an asynchronous operation that waits for something else.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Operation.h"

namespace platform {

namespace detail {
class OperationQueueCore;
/// Used by Operation::stateDidChange(): the queue that owns an operation takes another look.
void operationStateDidChange(const std::shared_ptr<OperationQueueCore>& core);
}  // namespace detail

class OperationQueue {
public:
    /// No limit on how many operations run at once.
    static constexpr int kDefaultMaxConcurrentOperationCount = -1;

    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    std::string name() const;
    void setName(std::string name);

    /// A negative count means no limit (the default); 0 starts nothing until the limit is raised.
    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;

    /// Queues `operation` (null, or one that was already added to a queue, is ignored).
    void addOperation(std::shared_ptr<Operation> operation);
    /// Queues a synchronous operation that runs `block`.
    void addOperationWithBlock(std::function<void()> block);
    /// Cancels every operation in the queue, running ones included. Each decides itself how to end.
    void cancelAllOperations();

    /// The operations waiting or running, in the order they were added.
    std::size_t operationCount() const;
    std::vector<std::shared_ptr<Operation>> operations() const;

private:
    std::shared_ptr<detail::OperationQueueCore> core_;
};

}  // namespace platform
