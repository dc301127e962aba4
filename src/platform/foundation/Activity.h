#pragma once
// Bookkeeping of work in flight, so a test's task environment can tell when the process is idle:
// no task queued or running on any queue, and no HTTP exchange in flight except those that the
// simulated gateway holds on purpose (a long poll, an injected delay, a hang).
//
// Queues, semaphores and the URL session report here; nothing else needs to.
#include <cstdint>
#include <string>

namespace platform::activity {

/// A task was queued on any dispatch queue (main included) / a queued task has finished running.
void taskQueued();
void taskFinished();

/// An HTTP exchange started; answers its id. `exchangeConnected` records the client's local port once the
/// connection is up, which is how a server in the same process names the exchange it holds.
std::uint64_t exchangeBegan();
void exchangeConnected(std::uint64_t exchange, int localPort);
/// The exchange is over and its completion, if any, has been queued.
void exchangeEnded(std::uint64_t exchange);

/// A server in this process holds the request that arrived from `clientPort` on purpose / no longer holds it.
void holdBegan(int clientPort);
void holdEnded(int clientPort);

/// True when no task is queued or running and every exchange in flight is held on purpose.
bool isIdle();
/// Waits until any of the above changes, or `realSeconds` pass.
void waitForChange(double realSeconds);
/// One line for a failure message: what keeps the process busy.
std::string describe();

}  // namespace platform::activity
