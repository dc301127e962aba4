/*
 * Tests NotificationCenter. Observers are registered with a name and an optional sender, where an
 * empty name or a null sender matches any. post calls the matching observers on the posting
 * thread, in registration order, before it returns. Each registration returns a token for
 * removeObserver. The tests check adding and removing during a post, bad tokens, concurrent posts
 * from several threads, and the shared default center.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TaskEnvironment.h"

using namespace platform;

namespace {

class PlatformNotificationCenterTest : public ::testing::Test {
protected:
    TaskEnvironment env;
    // A fresh center for each test, so its observers never outlive the test, unlike those on the
    // default center.
    NotificationCenter center;
    std::vector<std::string> calls;

    NotificationCenter::ObserverToken record(const std::string& tag, const std::string& name,
                                             const void* sender = nullptr) {
        // The observer only appends its tag, so the order in calls is the order in which the
        // center invoked them.
        return center.addObserver(name, sender, [this, tag](const Notification&) { calls.push_back(tag); });
    }
};

// Only the addresses of these matter; they serve as two distinct senders.
int senderA = 0;
int senderB = 0;

TEST_F(PlatformNotificationCenterTest, ObserversMatchByNameAndSenderInRegistrationOrder) {
    record("anySender", "changed");
    record("onlyA", "changed", &senderA);
    record("onlyB", "changed", &senderB);
    record("otherName", "other");
    record("anyName", "");
    record("anyNameOnlyB", "", &senderB);

    struct Case {
        const char* name;
        const void* sender;
        std::vector<std::string> expected;
    };
    // For "changed" from senderA, anySender, onlyA and anyName match. onlyB and anyNameOnlyB fail
    // on the sender, and otherName fails on the name.
    const Case cases[] = {
        {"changed", &senderA, {"anySender", "onlyA", "anyName"}},
        {"changed", &senderB, {"anySender", "onlyB", "anyName", "anyNameOnlyB"}},
        {"changed", nullptr, {"anySender", "anyName"}},
        {"other", &senderA, {"otherName", "anyName"}},
        {"unobserved", nullptr, {"anyName"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        center.post(c.name, c.sender);
        EXPECT_EQ(calls, c.expected) << c.name << " from " << c.sender;
    }
}

TEST_F(PlatformNotificationCenterTest, PostHandsOverNameSenderAndUserInfo) {
    Notification seen;
    center.addObserver("kNetworkReachabilityChangedNotification", nullptr,
                       [&](const Notification& note) { seen = note; });
    center.post("kNetworkReachabilityChangedNotification", &senderA, {{"status", "wifi"}});
    EXPECT_EQ(seen.name, "kNetworkReachabilityChangedNotification");
    EXPECT_EQ(seen.sender, &senderA);
    EXPECT_EQ(seen.userInfo, (Notification::UserInfo{{"status", "wifi"}}));
}

TEST_F(PlatformNotificationCenterTest, ObserverMayRemoveItselfAndOthersAndAddNewOnesDuringAPost) {
    NotificationCenter::ObserverToken first = 0;
    NotificationCenter::ObserverToken third = 0;
    first = center.addObserver("changed", nullptr, [&](const Notification&) {
        calls.push_back("first");
        // Removes itself and the not-yet-called third during the post. The third must be skipped
        // in this post, and the observer added here must first run on the next post.
        center.removeObserver(first);
        center.removeObserver(third);
        record("added", "changed");
    });
    record("second", "changed");
    third = record("third", "changed");

    center.post("changed");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    center.post("changed");
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "added"}));
    // Only second and added remain registered.
    EXPECT_EQ(center.observerCount(), 2u);
}

TEST_F(PlatformNotificationCenterTest, RemovedObserverIsNotCalledAndBadTokensAreIgnored) {
    auto token = record("gone", "changed");
    center.removeObserver(token);
    center.removeObserver(token);
    center.removeObserver(0);
    center.removeObserver(12345);
    // A null block is refused with token 0, which counts as no observer.
    EXPECT_EQ(center.addObserver("changed", nullptr, nullptr), 0u);
    center.post("changed");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST_F(PlatformNotificationCenterTest, PostRunsObserversOnThePostingThreadAndIsSafeAcrossThreads) {
    std::atomic<int> delivered{0};
    std::atomic<int> offThread{0};
    auto token = center.addObserver("tick", nullptr, [&](const Notification&) {
        ++delivered;
        if (!DispatchQueue::isMainThread()) ++offThread;
    });
    for (int t = 0; t < 4; ++t) {
        // Four tasks of 50 posts each give 200 deliveries, all off the main thread, while the
        // add-and-remove churn runs alongside other threads' posts.
        DispatchQueue::global()->async([&] {
            for (int i = 0; i < 50; ++i) {
                center.post("tick");
                auto churn = center.addObserver("tick", nullptr, [](const Notification&) {});
                center.removeObserver(churn);
            }
        });
    }
    // The counts are read only after runUntilIdle, which the test relies on to finish the
    // background tasks.
    env.runUntilIdle();
    EXPECT_EQ(delivered.load(), 200);
    EXPECT_EQ(offThread.load(), 200);
    center.removeObserver(token);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST_F(PlatformNotificationCenterTest, DefaultCenterIsShared) {
    // defaultCenter hands back one instance that outlives this test, so the name is made unique
    // and the observer is removed before the end.
    auto& shared = NotificationCenter::defaultCenter();
    EXPECT_EQ(&shared, &NotificationCenter::defaultCenter());
    int calledTimes = 0;
    auto token = shared.addObserver("PlatformNotificationCenterTest.shared", nullptr,
                                    [&](const Notification&) { ++calledTimes; });
    NotificationCenter::defaultCenter().post("PlatformNotificationCenterTest.shared");
    shared.removeObserver(token);
    NotificationCenter::defaultCenter().post("PlatformNotificationCenterTest.shared");
    // Only the post before removal reached the observer.
    EXPECT_EQ(calledTimes, 1);
}

}  // namespace
