#include "platform/foundation/RequestHold.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/foundation/Activity.h"

namespace platform {
namespace {

// The holds begun and not released yet, by client port.
struct Begun {
    std::mutex mutex;
    std::multimap<int, std::weak_ptr<RequestHold>> holds;
};
Begun& begun() {
    static Begun* registry = new Begun;  // never destroyed: holds may end during exit
    return *registry;
}

void forget(int clientPort, const RequestHold* hold) {
    auto& registry = begun();
    std::lock_guard lock(registry.mutex);
    auto [first, last] = registry.holds.equal_range(clientPort);
    for (auto it = first; it != last;) {
        auto held = it->second.lock();
        it = (!held || held.get() == hold) ? registry.holds.erase(it) : std::next(it);
    }
}

}  // namespace

std::shared_ptr<RequestHold> RequestHold::make(int clientPort, std::optional<TimeInterval> deadline) {
    auto hold = prepare(clientPort);
    hold->begin(deadline);
    return hold;
}

std::shared_ptr<RequestHold> RequestHold::prepare(int clientPort) { return std::make_shared<RequestHold>(clientPort); }

void RequestHold::begin(std::optional<TimeInterval> deadline) {
    // The deadline is on the clock before the exchange counts as held: until then the exchange keeps the task
    // environment busy, so mock time cannot pass the deadline before it is scheduled. A deadline that fires at
    // once waits for the lock and ends the hold after it began.
    std::lock_guard lock(mutex_);
    if (released_ || began_) return;
    if (deadline) {
        std::weak_ptr<RequestHold> weak = weak_from_this();
        scheduled_ = Clock::scheduleAt(*deadline, [weak] {
            if (auto strong = weak.lock()) strong->release();
        });
    }
    began_ = true;
    activity::holdBegan(clientPort_);
    auto& registry = begun();
    std::lock_guard registered(registry.mutex);
    registry.holds.emplace(clientPort_, weak_from_this());
}

RequestHold::RequestHold(int clientPort) : clientPort_(clientPort) {}

RequestHold::~RequestHold() {
    release();
    forget(clientPort_, this);
}

void RequestHold::wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return released_; });
}

void RequestHold::release() {
    Clock::ScheduleId scheduled = 0;
    {
        std::lock_guard lock(mutex_);
        if (released_) return;
        released_ = true;
        scheduled = scheduled_;
        scheduled_ = 0;
        if (began_) activity::holdEnded(clientPort_);
    }
    cv_.notify_all();
    if (scheduled != 0) Clock::cancel(scheduled);
    forget(clientPort_, this);
}

void RequestHold::releaseHoldsOfClient(int clientPort) {
    std::vector<std::shared_ptr<RequestHold>> holds;
    {
        auto& registry = begun();
        std::lock_guard lock(registry.mutex);
        auto [first, last] = registry.holds.equal_range(clientPort);
        for (auto it = first; it != last; ++it)
            if (auto held = it->second.lock()) holds.push_back(std::move(held));
    }
    for (const auto& hold : holds) hold->release();
}

bool RequestHold::isReleased() const {
    std::lock_guard lock(mutex_);
    return released_;
}

bool RequestHold::isHolding() const {
    std::lock_guard lock(mutex_);
    return began_ && !released_;
}

}  // namespace platform
