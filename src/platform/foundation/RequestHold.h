#pragma once
// A server thread in this process holding an HTTP request on purpose (a long poll, an injected delay, a hang).
// While the hold lasts, the exchange from `clientPort` does not keep the task environment busy, so mock time
// can move on; the hold ends when the clock reaches its deadline or when release() is called.
//
//   auto hold = RequestHold::make(req.remote_port, Clock::now() + 10.0);  // std::nullopt: until released
//   hold->wait();  // on the server's own thread, never on a dispatch queue
//
// Under the mock clock the hold ends on the thread that moves the clock, before that call returns, so the
// environment sees the answer on its way and waits for it. A hold whose client is an exchange of this process
// ends as that exchange ends (its time-out or cancel), on the thread that ends it: the client has given up,
// and the server learns it on mock time, not when the socket's close reaches it on real time.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/Clock.h"

namespace platform {

class RequestHold : public std::enable_shared_from_this<RequestHold> {
public:
    /// prepare() and begin() in one step.
    static std::shared_ptr<RequestHold> make(int clientPort, std::optional<TimeInterval> deadline);
    /// A hold that does not count yet: hand release() to whoever may end it early, then begin(). A hold released
    /// before it begins never counts as held.
    static std::shared_ptr<RequestHold> prepare(int clientPort);
    /// From now on the exchange counts as held, until `deadline` (std::nullopt: until released).
    void begin(std::optional<TimeInterval> deadline);
    ~RequestHold();

    /// Blocks the calling thread until the hold ends.
    void wait();
    /// Ends the hold now (idempotent).
    void release();
    bool isReleased() const;
    /// Begun and not ended yet: its deadline is on the clock.
    bool isHolding() const;
    /// Ends every hold begun for requests from `clientPort` (the local port of an exchange of this process that
    /// has ended).
    static void releaseHoldsOfClient(int clientPort);

    explicit RequestHold(int clientPort);

private:
    const int clientPort_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    bool began_ = false;
    Clock::ScheduleId scheduled_ = 0;
};

}  // namespace platform
