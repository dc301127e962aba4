/*
 * Runs the default life cycle of an operation: start() marks it executing, runs main(), then marks
 * it finished, or goes straight to finished when cancelled. After each flag change the owning
 * queue is told to look again.
 */
#include "platform/foundation/Operation.h"

#include "platform/foundation/OperationQueue.h"

namespace platform {

void Operation::start() {
    if (isFinished() || isExecuting()) return;
    if (isCancelled()) {
        finished_ = true;
        stateDidChange();
        return;
    }
    executing_ = true;
    stateDidChange();
    main();
    executing_ = false;
    finished_ = true;
    stateDidChange();
}

void Operation::cancel() {
    cancelled_ = true;
    stateDidChange();
}

std::string Operation::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void Operation::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

void Operation::stateDidChange() {
    std::shared_ptr<detail::OperationQueueCore> owner;
    {
        std::lock_guard lock(mutex_);
        owner = owner_.lock();
    }
    // The notification happens after mutex_ is unlocked, because the queue's evaluation locks this
    // operation's mutex_ to reset owner_ when it releases it.
    if (owner) detail::operationStateDidChange(owner);
}

}  // namespace platform
