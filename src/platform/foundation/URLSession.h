#pragma once
// An HTTP client session in the manner of the phone platform's ephemeral session: no cookie store, no cache,
// no redirects followed, no proxy. Each data task performs one exchange and reports it once, on the session's
// own serial delegate queue.
//
//   auto session = URLSession::ephemeral();
//   auto task = session->dataTaskWithRequest(request,
//       [](std::optional<std::string> data, std::shared_ptr<URLResponse> response, std::optional<URLError> error) {
//           // on session->delegateQueue(); exactly once
//       });
//   if (!task) { /* no task could be made (the request has no URL) */ }
//   task->resume();
//   task->cancel();   // completes with kURLErrorCancelled unless it already completed
//
// Outcomes: an answer of any status (3xx included) gives data (possibly empty) and an HTTPURLResponse, no
// error. A failure gives an error of kURLErrorDomain and neither data nor response:
//   kURLErrorTimedOut (-1001)             the request's timeoutInterval passed on platform::Clock
//   kURLErrorCannotFindHost (-1003)       the host name does not resolve
//   kURLErrorCannotConnectToHost (-1004)  connection refused or impossible
//   kURLErrorNetworkConnectionLost (-1005) the connection closed before the answer was complete
//   kURLErrorCancelled (-999)             cancel()
//
// Time: the time-out is a deadline on platform::Clock, so under a test's mock clock it fires exactly when
// mock time passes it (it then runs on the thread that moves the clock). Every exchange reports itself to
// platform::activity, so a TaskEnvironment waits for real answers before it moves mock time.
//
// Traps:
// - The completion runs on the delegate queue, never on the main queue; hop there yourself.
// - A completion must not block. When the delegate queue is idle, the network thread runs the answer's completion
//   itself, as a task of that queue (no thread switch, no wait for a thread to wake up); while it runs, no other
//   exchange of the process moves.
// - A task does nothing until resume(). A task that is never resumed never completes (unless cancelled).
// - A running task keeps itself alive until it completes; dropping the pointer does not cancel it.
// - Connections are not reused between tasks: each exchange opens its own and closes it at the end.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URLRequest.h"

namespace platform {

class URLSessionDataTask;

class URLSession : public std::enable_shared_from_this<URLSession> {
public:
    using CompletionHandler = std::function<void(std::optional<std::string> data, std::shared_ptr<URLResponse> response,
                                                 std::optional<URLError> error)>;

    /// A session with no persistent storage and its own serial delegate queue.
    static std::shared_ptr<URLSession> ephemeral();

    /// The serial queue on which every completion of this session runs.
    const std::shared_ptr<DispatchQueue>& delegateQueue() const { return delegateQueue_; }

    /// A suspended task for `request`; null when no task can be made (the request has no URL).
    std::shared_ptr<URLSessionDataTask> dataTaskWithRequest(const URLRequest& request, CompletionHandler completion);

    explicit URLSession(std::shared_ptr<DispatchQueue> delegateQueue);

private:
    std::shared_ptr<DispatchQueue> delegateQueue_;
    std::atomic<std::uint64_t> lastTaskIdentifier_{0};
};

class URLSessionDataTask {
public:
    enum class State { Suspended, Running, Completed };

    /// Starts the exchange (once; later calls do nothing).
    void resume();
    /// Ends the task with kURLErrorCancelled unless it has completed; stops the transfer.
    void cancel();

    State state() const;
    const URLRequest& originalRequest() const;
    std::uint64_t taskIdentifier() const;

    struct Core;  // shared with the network thread; defined in the .cpp
    explicit URLSessionDataTask(std::shared_ptr<Core> core) : core_(std::move(core)) {}

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
