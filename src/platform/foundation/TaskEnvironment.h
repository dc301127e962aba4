#pragma once
// The test's task environment: installs the mock clock, makes the test thread the main thread, and drives
// both. Make it the first member of a fixture so it outlives everything the test creates.
//
//   platform::TaskEnvironment env;
//   service->start();
//   env.runUntilIdle();        // main tasks, background queues and HTTP answers, until nothing is left
//   env.fastForwardBy(5.0);    // every delayed task and timer due in the next 5 s, in order
//
// Idle means: no task queued or running on any queue and no HTTP exchange in flight except exchanges that
// the in-process simulated gateway holds on purpose. Mock time moves only while idle, so a test never races
// the network and an HTTP time-out happens exactly when mock time passes its deadline.
// A peer outside the process (a real gateway, or a simulator run as its own program) cannot say that it
// holds an exchange, and it answers on real time: its exchange keeps the process busy for a short real-time
// grace (activity::outsideGrace(), 2 s by default), then counts as held, but while it is in flight mock time
// goes no further than the exchange's real age past the mock time it began at. So a slow answer arrives
// before its deadline, and a peer that never answers meets the time-out after its real length (fastForwardBy
// then takes real time); with no such exchange in flight, mock time jumps from deadline to deadline again.
// Servers of this process tell activity::serverListening().
// Each wait for the process to settle has a real-time guard; when it runs out the call throws
// std::runtime_error naming what is busy. Time spent following a peer outside the process is no such wait.
#include <functional>

#include "platform/foundation/Clock.h"

namespace platform {

class TaskEnvironment {
public:
    /// Wall time of mock time 0: 2026-01-01T00:00:00Z.
    static constexpr TimeInterval kDefaultWallStart = 1767225600.0;

    explicit TaskEnvironment(TimeInterval wallStart = kDefaultWallStart);
    ~TaskEnvironment();
    TaskEnvironment(const TaskEnvironment&) = delete;
    TaskEnvironment& operator=(const TaskEnvironment&) = delete;

    /// Runs until idle, without moving mock time.
    void runUntilIdle(TimeInterval realGuard = 20.0);
    /// Moves mock time forward by `delta`, running everything that falls due on the way, in order.
    void fastForwardBy(TimeInterval delta, TimeInterval realGuard = 20.0);
    void fastForwardTo(TimeInterval t, TimeInterval realGuard = 20.0);
    /// Runs main tasks (without moving mock time) until `condition` holds; false when the guard ran out.
    bool runUntil(const std::function<bool()>& condition, TimeInterval realGuard = 20.0);
    /// Like runUntil, but moves mock time to the next deadline whenever the process is idle (no faster than real
    /// time while a peer outside the process works on an exchange). The condition is looked at again each time
    /// the process has gone idle, before time moves: a state that lasts only until the next deadline (a request
    /// just held by a server of this process) is seen.
    bool runUntilAdvancing(const std::function<bool()>& condition, TimeInterval maxMockTime,
                           TimeInterval realGuard = 20.0);

    TimeInterval now() const { return Clock::now(); }
};

}  // namespace platform
