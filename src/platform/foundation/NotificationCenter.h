#pragma once
// The notification centre: a process-wide bulletin board. Observers register for a notification name,
// optionally only from one sender; a post calls every matching observer at once, on the posting thread.
//
//   auto& center = platform::NotificationCenter::defaultCenter();
//   auto token = center.addObserver("kNetworkReachabilityChangedNotification", reachability.get(),
//                                   [weakSelf](const platform::Notification& note) { ... });
//   center.post("kNetworkReachabilityChangedNotification", reachability.get(), {{"status", "wifi"}});
//   center.removeObserver(token);
//
// Behaviour:
// - post() is synchronous: every matching observer has been called, in registration order, when it returns.
// - A sender filter matches by identity (the pointer); a null filter matches every sender. An empty name
//   observes every name.
// - An observer may add or remove observers (itself included) while it is being called. One removed during
//   a post is not called later in that post; one added during a post is first called by the next post.
// - Safe to use from any thread.
//
// Traps:
// - The centre copies the block and keeps it (and whatever it captures) until removeObserver(token): capture
//   a weak_ptr to the owner, and remove the observer when the owner goes away.
// - A block running on another thread may still be inside its call when removeObserver() returns there.
// - The sender is only compared and handed on, never dereferenced; its lifetime is the caller's business.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    using UserInfo = std::map<std::string, std::string>;

    std::string name;
    const void* sender = nullptr;
    UserInfo userInfo;
};

class NotificationCenter {
public:
    /// Names an observer for removeObserver; 0 is never a valid token.
    using ObserverToken = std::uint64_t;
    using Block = std::function<void(const Notification&)>;

    /// The centre that the whole process shares.
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    /// Registers `block` for notifications called `name` (empty: any name) from `sender` (null: any sender).
    /// A null block registers nothing and answers 0.
    ObserverToken addObserver(std::string name, const void* sender, Block block);
    /// Unregisters an observer; unknown tokens (and 0) are ignored.
    void removeObserver(ObserverToken token);

    void post(std::string name, const void* sender = nullptr, Notification::UserInfo userInfo = {});
    void post(const Notification& notification);

    /// How many observers are registered (for tests and diagnostics).
    std::size_t observerCount() const;

private:
    struct Observer;

    mutable std::mutex mutex_;
    ObserverToken lastToken_ = 0;
    std::vector<std::shared_ptr<Observer>> observers_;  // in registration order
};

}  // namespace platform
