/*
 * Keeps a list of observer blocks, each filtered by name and sender, and calls every match
 * synchronously on the posting thread. addObserver hands out increasing tokens under the mutex.
 * removeObserver drops the entry and clears its registered flag. post copies the matching
 * observers under the lock and calls them after releasing it, checking that flag so an observer
 * removed in the meantime is skipped.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace platform {

struct NotificationCenter::Observer {
    ObserverToken token = 0;
    std::string name;
    const void* sender = nullptr;
    Block block;
    std::atomic<bool> registered{true};

    bool matches(const Notification& notification) const {
        // An empty name and a null sender are wildcards: an observer with name "" and sender null
        // matches every notification.
        return (name.empty() || name == notification.name) && (sender == nullptr || sender == notification.sender);
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static auto* center = new NotificationCenter();  // lives for the process
    return *center;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter::ObserverToken NotificationCenter::addObserver(std::string name, const void* sender, Block block) {
    // Tokens start at ++lastToken_ from 0, so the first real token is 1 and 0 can only mean
    // "nothing registered".
    if (!block) return 0;
    auto observer = std::make_shared<Observer>();
    observer->name = std::move(name);
    observer->sender = sender;
    observer->block = std::move(block);
    std::lock_guard lock(mutex_);
    observer->token = ++lastToken_;
    observers_.push_back(observer);
    return observer->token;
}

void NotificationCenter::removeObserver(ObserverToken token) {
    if (token == 0) return;
    std::shared_ptr<Observer> removed;  // its block is destroyed outside the lock
    {
        std::lock_guard lock(mutex_);
        auto found = std::find_if(observers_.begin(), observers_.end(),
                                  [token](const auto& observer) { return observer->token == token; });
        if (found == observers_.end()) return;
        removed = std::move(*found);
        observers_.erase(found);
        // Clearing the flag matters because a post running on another thread may already hold this
        // observer in its own copied list.
        removed->registered = false;
    }
}

void NotificationCenter::post(std::string name, const void* sender, Notification::UserInfo userInfo) {
    post(Notification{std::move(name), sender, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observer : observers_) {
            // The copied shared_ptrs keep each matched observer and its block alive until this
            // post ends, even if it is removed meanwhile.
            if (observer->matches(notification)) matching.push_back(observer);
        }
    }
    // Called without the lock, so an observer may add and remove observers; one removed meanwhile is skipped.
    for (const auto& observer : matching) {
        if (observer->registered) observer->block(notification);
    }
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return observers_.size();
}

}  // namespace platform
