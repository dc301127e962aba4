#include "platform/foundation/OperationQueue.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"

namespace platform {
namespace detail {

// The queue's machinery. It holds itself alive while it holds operations, so that releasing the
// OperationQueue object does not strand them.
//
// Looks at the operations ("evaluations") run one at a time: a thread that asks for a look while another
// thread is looking only leaves a note, and the looking thread goes round once more. The operations' state
// readers are called without the queue's lock held.
class OperationQueueCore : public std::enable_shared_from_this<OperationQueueCore> {
public:
    std::string name() const {
        std::lock_guard lock(mutex_);
        return name_;
    }

    void setName(std::string name) {
        std::lock_guard lock(mutex_);
        name_ = std::move(name);
    }

    int maxConcurrent() const {
        std::lock_guard lock(mutex_);
        return maxConcurrent_;
    }

    void setMaxConcurrent(int count) {
        {
            std::lock_guard lock(mutex_);
            maxConcurrent_ = count < 0 ? -1 : count;
        }
        evaluate();
    }

    void add(std::shared_ptr<Operation> operation) {
        if (!operation) return;
        {
            std::lock_guard lock(operation->mutex_);
            if (operation->enqueued_) return;
            operation->enqueued_ = true;
            operation->owner_ = weak_from_this();
        }
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(Entry{std::move(operation), false});
            if (!keepAlive_) keepAlive_ = shared_from_this();
        }
        evaluate();
    }

    void cancelAll() {
        for (const auto& operation : operations()) operation->cancel();
        evaluate();
    }

    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    std::vector<std::shared_ptr<Operation>> operations() const {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<Operation>> all;
        all.reserve(entries_.size());
        for (const auto& entry : entries_) all.push_back(entry.operation);
        return all;
    }

    /// `fromStateChange`: an operation changed its flags (and may have freed a slot) on the calling thread.
    void evaluate(bool fromStateChange = false) {
        {
            std::lock_guard lock(mutex_);
            if (evaluating_) {
                lookAgain_ = true;
                return;
            }
            evaluating_ = true;
        }
        auto self = shared_from_this();  // entry points hold a reference too; this one makes it obvious
        std::size_t window = kLookAhead;
        for (;;) {
            // A look covers the running operations and the first `window` waiting ones, in order: enough to
            // fill the free slots without reading every waiting operation at each change of a flag. A waiting
            // operation further back that finishes is dropped when its turn comes.
            std::vector<Entry> snapshot;
            int maxConcurrent;
            int running;
            bool more = false;
            {
                std::lock_guard lock(mutex_);
                lookAgain_ = false;
                maxConcurrent = maxConcurrent_;
                running = running_;
                snapshot.reserve(std::min(entries_.size(), static_cast<std::size_t>(running_) + window));
                int startedSeen = 0;
                std::size_t waitingSeen = 0;
                for (const auto& entry : entries_) {
                    if (entry.started) {
                        ++startedSeen;
                        snapshot.push_back(entry);
                    } else if (waitingSeen < window) {
                        ++waitingSeen;
                        snapshot.push_back(entry);
                    } else {
                        more = true;
                        if (startedSeen >= running_) break;
                    }
                }
            }

            // Finished ones leave (freeing their slot when they had one); then ready ones start, in order.
            std::vector<bool> finished(snapshot.size(), false);
            for (std::size_t i = 0; i < snapshot.size(); ++i) {
                if (!snapshot[i].operation->isFinished()) continue;
                finished[i] = true;
                if (snapshot[i].started) --running;
            }
            int free = maxConcurrent < 0 ? INT_MAX : maxConcurrent - running;
            std::vector<std::shared_ptr<Operation>> toStart;
            bool skippedWaiting = false;
            for (std::size_t i = 0; i < snapshot.size() && free > 0; ++i) {
                if (finished[i] || snapshot[i].started) continue;
                if (!snapshot[i].operation->isReady()) {
                    skippedWaiting = true;
                    continue;
                }
                toStart.push_back(snapshot[i].operation);
                --free;
            }
            // Free slots left while waiting operations lie beyond the window: look further next time round.
            const bool widen = more && free > 0 && (skippedWaiting || !toStart.empty() ||
                                                    std::count(finished.begin(), finished.end(), true) > 0);

            std::vector<std::shared_ptr<Operation>> released;
            std::shared_ptr<OperationQueueCore> noLongerNeeded;
            bool done = false;
            {
                std::lock_guard lock(mutex_);
                // Only this evaluation removes entries or marks them started, so the snapshot's entries are
                // all still there; others may only have been appended.
                for (std::size_t i = 0; i < snapshot.size(); ++i) {
                    if (!finished[i]) continue;
                    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                        if (it->operation != snapshot[i].operation) continue;
                        if (it->started) --running_;
                        released.push_back(std::move(it->operation));
                        entries_.erase(it);
                        break;
                    }
                }
                for (const auto& operation : toStart) {
                    for (auto& entry : entries_) {
                        if (entry.operation == operation) {
                            entry.started = true;
                            ++running_;
                            break;
                        }
                    }
                }
                if (entries_.empty()) noLongerNeeded = std::move(keepAlive_);
                if (widen) {
                    window *= 2;
                    lookAgain_ = true;
                } else {
                    window = kLookAhead;
                }
                if (!lookAgain_) {
                    evaluating_ = false;
                    done = true;
                }
            }

            for (const auto& operation : released) {
                std::lock_guard lock(operation->mutex_);
                operation->owner_.reset();
            }
            released.clear();  // the queue's references go here, outside every lock
            // The background thread on which an operation finished starts the one asynchronous operation that
            // takes its slot: its start() returns at once, and the hand-over saves a thread switch per job.
            const bool startHere = fromStateChange && toStart.size() == 1 && !DispatchQueue::isMainThread() &&
                                   toStart.front()->isAsynchronous();
            for (auto& operation : toStart) {
                if (startHere) {
                    operation->start();
                    self->evaluate();
                    continue;
                }
                DispatchQueue::global()->async([self, operation = std::move(operation)] {
                    operation->start();
                    // An operation that changed its flags without saying so is still noticed.
                    self->evaluate();
                });
            }
            if (done) return;
        }
    }

private:
    struct Entry {
        std::shared_ptr<Operation> operation;
        bool started = false;
    };

    mutable std::mutex mutex_;
    std::string name_;
    std::deque<Entry> entries_;
    int maxConcurrent_ = OperationQueue::kDefaultMaxConcurrentOperationCount;
    int running_ = 0;
    bool evaluating_ = false;
    bool lookAgain_ = false;
    static constexpr std::size_t kLookAhead = 8;
    std::shared_ptr<OperationQueueCore> keepAlive_;  // set while entries_ is not empty
};

void operationStateDidChange(const std::shared_ptr<OperationQueueCore>& core) { core->evaluate(true); }

namespace {

class BlockOperation final : public Operation {
public:
    explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}
    void main() override {
        if (block_) block_();
        block_ = nullptr;
    }

private:
    std::function<void()> block_;
};

}  // namespace
}  // namespace detail

OperationQueue::OperationQueue() : core_(std::make_shared<detail::OperationQueueCore>()) {}
OperationQueue::~OperationQueue() = default;

std::string OperationQueue::name() const { return core_->name(); }
void OperationQueue::setName(std::string name) { core_->setName(std::move(name)); }

void OperationQueue::setMaxConcurrentOperationCount(int count) { core_->setMaxConcurrent(count); }
int OperationQueue::maxConcurrentOperationCount() const { return core_->maxConcurrent(); }

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) { core_->add(std::move(operation)); }

void OperationQueue::addOperationWithBlock(std::function<void()> block) {
    core_->add(std::make_shared<detail::BlockOperation>(std::move(block)));
}

void OperationQueue::cancelAllOperations() { core_->cancelAll(); }

std::size_t OperationQueue::operationCount() const { return core_->count(); }
std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const { return core_->operations(); }

}  // namespace platform
