#pragma once
// The LED brightness the user is setting on the extender details: each move (re)arms a 1.0 s wait, the value the
// slider settles on then goes to the gateway, and the topology polling is held from the first move until every
// value sent has been answered (so a refresh cannot move the slider back under the finger).
//
//   KSMZLEDBrightnessDebouncer brightness(1.0, {.holdUpdates = ..., .releaseUpdates = ..., .send = ...});
//   brightness.change(50);        // a move: arms the wait again with the newest value
//   brightness.sendNow();         // the screen goes: a waiting value leaves at once instead of being lost
//   brightness.didAnswer();       // send's request has answered (call once per send)
//
// State: idle -> waiting (a value and a timer) -> sending (answers outstanding) -> idle; a move while sending
// waits again, the hold stays taken. The hold is taken once and released once: when nothing waits and nothing
// is outstanding. lastRequested() is the last value asked for (waiting or sent), the value a new move is
// compared with; forgetLastRequested() drops it once the gateway's value is the reference again (only while
// idle).
//
// Trap: `send` may call didAnswer() before it returns (nothing to address); the hold is then released at once.
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Timer.h"

namespace kestrune {

class KSMZLEDBrightnessDebouncer {
public:
    struct Actions {
        std::function<void()> holdUpdates;
        std::function<void()> releaseUpdates;
        std::function<void(float value)> send;
    };

    KSMZLEDBrightnessDebouncer(double delay, Actions actions) : delay_(delay), actions_(std::move(actions)) {}
    ~KSMZLEDBrightnessDebouncer();
    KSMZLEDBrightnessDebouncer(const KSMZLEDBrightnessDebouncer&) = delete;
    KSMZLEDBrightnessDebouncer& operator=(const KSMZLEDBrightnessDebouncer&) = delete;

    void change(float value);
    void sendNow();
    void didAnswer();

    bool isIdle() const { return !waitingValue_ && outstanding_ == 0; }
    std::optional<float> lastRequested() const { return lastRequested_; }
    void forgetLastRequested() {
        if (isIdle()) lastRequested_.reset();
    }
    /// The pending wait, or null.
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }

private:
    void send();
    void releaseWhenSettled();

    const double delay_;
    const Actions actions_;
    std::shared_ptr<platform::Timer> timer_;
    std::optional<float> waitingValue_;
    std::optional<float> lastRequested_;
    int outstanding_ = 0;
    bool holding_ = false;
};

}  // namespace kestrune
