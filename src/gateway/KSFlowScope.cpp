#include "gateway/KSFlowScope.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "gateway/KSRequest.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ViewController.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {

std::atomic<std::uint64_t> scopesMade{0};

// The scopes launched so far, oldest first, held weakly.
struct Launched {
    std::mutex mutex;
    std::vector<std::weak_ptr<KSFlowScope>> scopes;
};
Launched& launched() {
    static Launched* registry = new Launched;  // never destroyed: scopes may end during exit
    return *registry;
}

// The scopes entered on this thread, innermost last (null: "no scope" entered on purpose).
std::vector<std::shared_ptr<KSFlowScope>>& enteredHere() {
    thread_local std::vector<std::shared_ptr<KSFlowScope>> entered;
    return entered;
}

// What a fallback while launches overlap runs besides its log line.
struct TrapSlot {
    std::mutex mutex;
    KSFlowScope::FallbackTrap trap;
};
TrapSlot& fallbackTrap() {
    static TrapSlot* slot = new TrapSlot;  // never destroyed, like the registry
    return *slot;
}

}  // namespace

KSFlowScope::KSFlowScope() : number_(++scopesMade) {}

KSFlowScope::~KSFlowScope() = default;

std::shared_ptr<KSFlowScope> KSFlowScope::launch() {
    auto scope = std::make_shared<KSFlowScope>();
    auto& registry = launched();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.scopes, [](const std::weak_ptr<KSFlowScope>& weak) { return weak.expired(); });
    registry.scopes.push_back(scope);
    return scope;
}

std::shared_ptr<KSFlowScope> KSFlowScope::current(KSCallSite site) {
    const auto& entered = enteredHere();
    if (!entered.empty()) return entered.back();
    std::shared_ptr<KSFlowScope> newestOpen;
    std::shared_ptr<KSFlowScope> newest;
    std::size_t running = 0;
    {
        auto& registry = launched();
        std::lock_guard lock(registry.mutex);
        for (auto it = registry.scopes.rbegin(); it != registry.scopes.rend(); ++it) {
            auto scope = it->lock();
            if (!scope) continue;
            const State state = scope->state();
            if (state != State::Closed) ++running;
            if (state == State::Open && !newestOpen) newestOpen = scope;
            if (!newest) newest = std::move(scope);
        }
    }
    if (running > 1) reportFallback(site, running);
    return newestOpen ? newestOpen : newest;
}

void KSFlowScope::setFallbackTrap(FallbackTrap trap) {
    auto& slot = fallbackTrap();
    std::lock_guard lock(slot.mutex);
    slot.trap = std::move(trap);
}

void KSFlowScope::reportFallback(const KSCallSite& site, std::size_t launchesRunning) {
    const std::string file = site.file_name();
    const std::string where = std::string(site.function_name()) + " (" + file.substr(file.find_last_of('/') + 1) + ":" +
                              std::to_string(site.line()) + ")";
    KSLogError("The flow scope was guessed at %@ while %lu launches run: bind the work to its owner or enter its "
               "owner's scope",
               where, launchesRunning);
    FallbackTrap trap;
    {
        auto& slot = fallbackTrap();
        std::lock_guard lock(slot.mutex);
        trap = slot.trap;
    }
    if (trap) trap(where, launchesRunning);
}

KSFlowScope::Entered::Entered(std::shared_ptr<KSFlowScope> scope) { enteredHere().push_back(std::move(scope)); }

KSFlowScope::Entered::~Entered() { enteredHere().pop_back(); }

std::shared_ptr<KSFlowScope> KSFlowScope::ofScreen(const platform::ViewController* screen) {
    return screen ? std::dynamic_pointer_cast<KSFlowScope>(screen->screenOwner()) : nullptr;
}

void KSFlowScope::deliver(const std::function<void()>& call) {
    Entered entered(shared_from_this());
    call();
}

struct KSFlowScope::WillEndWatch::Entry {
    std::function<void()> block;
    bool removed = false;
};

KSFlowScope::WillEndWatch::WillEndWatch(const std::shared_ptr<KSFlowScope>& scope, std::function<void()> block)
    : scope_(scope), entry_(std::make_shared<Entry>()) {
    entry_->block = std::move(block);
    if (!scope) return;
    std::lock_guard lock(scope->mutex_);
    if (!scope->willEndAnnounced_) scope->willEndWatches_.push_back(entry_);
}

KSFlowScope::WillEndWatch::~WillEndWatch() {
    entry_->removed = true;  // a watch removed while the end is announced is not run later in that announcement
    auto scope = scope_.lock();
    if (!scope) return;
    std::lock_guard lock(scope->mutex_);
    std::erase(scope->willEndWatches_, entry_);
}

void KSFlowScope::announceWillEnd() {
    std::vector<std::shared_ptr<WillEndWatch::Entry>> watches;
    {
        std::lock_guard lock(mutex_);
        if (willEndAnnounced_) return;
        willEndAnnounced_ = true;
        watches = std::exchange(willEndWatches_, {});
    }
    auto self = shared_from_this();
    for (const auto& watch : watches) {
        if (watch->removed || !watch->block) continue;
        auto block = watch->block;  // the block may remove its own watch
        block();
    }
}

bool KSFlowScope::hasAnnouncedWillEnd() const {
    std::lock_guard lock(mutex_);
    return willEndAnnounced_;
}

KSFlowScope::State KSFlowScope::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string KSFlowScope::description() const { return "scope " + std::to_string(number_); }

bool KSFlowScope::admit(const std::shared_ptr<KSRequest>& request) {
    if (!request) return false;
    const bool write = request->isWrite();
    std::lock_guard lock(mutex_);
    if (state_ == State::Closed || (state_ == State::Ending && !write)) return false;
    // A request is held until its completion has run: one that is gone has answered.
    std::erase_if(admitted_, [](const Admitted& entry) { return entry.request.expired(); });
    admitted_.push_back({request, request.get(), write});
    return true;
}

void KSFlowScope::requestDidAnswer(const KSRequest* request) {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(admitted_, [request](const Admitted& entry) {
            return entry.identity == request || entry.request.expired();
        });
        ready = takeWaitersLocked();
    }
    for (auto& block : ready) block();
}

bool KSFlowScope::beginWrite() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Closed) return false;
    ++writeJobs_;
    return true;
}

void KSFlowScope::endWrite() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        if (writeJobs_ > 0) --writeJobs_;
        ready = takeWaitersLocked();
    }
    // Jobs finish on any thread; the waiters run on the main one.
    for (auto& block : ready) platform::DispatchQueue::main()->async(std::move(block));
}

void KSFlowScope::endReads() {
    std::vector<std::shared_ptr<KSRequest>> reads;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Open) state_ = State::Ending;
        // Newest first: a read waiting in the queue is cancelled before the one in flight ends and frees its turn.
        for (auto it = admitted_.rbegin(); it != admitted_.rend(); ++it) {
            if (it->write) continue;
            if (auto request = it->request.lock()) reads.push_back(std::move(request));
        }
    }
    for (const auto& request : reads) request->cancelRequest();
    if (!reads.empty()) KSLogDebug("Cancelled %lu reads of the ending flow (%@)", reads.size(), description());
}

void KSFlowScope::close() {
    endReads();
    std::lock_guard lock(mutex_);
    state_ = State::Closed;
}

bool KSFlowScope::somethingLeftLocked() const {
    if (writeJobs_ > 0) return true;
    return std::any_of(admitted_.begin(), admitted_.end(),
                       [](const Admitted& entry) { return !entry.request.expired(); });
}

std::vector<std::function<void()>> KSFlowScope::takeWaitersLocked() {
    if (waiters_.empty() || somethingLeftLocked()) return {};
    return std::exchange(waiters_, {});
}

void KSFlowScope::performWhenRequestsEnd(std::function<void()> block) {
    if (!block) return;
    {
        std::lock_guard lock(mutex_);
        if (somethingLeftLocked()) {
            waiters_.push_back(std::move(block));
            KSLogDebug("Waiting for the requests of the ending flow to answer (%@)", description());
            return;
        }
    }
    block();
}

std::size_t KSFlowScope::requestsOnTheirWay() const {
    std::lock_guard lock(mutex_);
    const auto requests = std::count_if(admitted_.begin(), admitted_.end(),
                                        [](const Admitted& entry) { return !entry.request.expired(); });
    return static_cast<std::size_t>(requests) + static_cast<std::size_t>(writeJobs_);
}

}  // namespace kestrune
