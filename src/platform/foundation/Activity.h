#pragma once
// Bookkeeping of work in flight, so a test's task environment can tell when the process is idle:
// no task queued or running on any queue, and no HTTP exchange in flight except those that the
// simulated gateway holds on purpose (a long poll, an injected delay, a hang) and those that a peer outside
// the process has left unanswered for longer than a short real-time grace. It also tells how far mock time
// may go while a peer outside the process works on an exchange: no further than that exchange's real age.
//
// Queues, semaphores and the URL session report here; servers in this process say which ports they listen
// on; nothing else needs to.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::activity {

/// A task was queued on any dispatch queue (main included) / a queued task has finished running.
void taskQueued();
void taskFinished();

/// An HTTP exchange with the server on `peerPort` started; answers its id. `exchangeConnected` records the
/// client's local port once the connection is up, which is how a server in the same process names the
/// exchange it holds.
std::uint64_t exchangeBegan(int peerPort = 0);
void exchangeConnected(std::uint64_t exchange, int localPort);
/// The exchange is over and its completion, if any, has been queued.
void exchangeEnded(std::uint64_t exchange);

/// A server in this process holds the request that arrived from `clientPort` on purpose / no longer holds it.
void holdBegan(int clientPort);
void holdEnded(int clientPort);
/// Whether an exchange of this process from local port `clientPort` is in flight: how a server of this process
/// asks whether the client of a request it holds still waits. Exact in mock time (the exchange ends as its
/// time-out or cancel happens), where the client's socket closes a little later on real time.
bool exchangeInFlightFrom(int clientPort);

/// Exchanges are numbered in the order they begin: an exchange numbered above a reading of newestExchange()
/// began after it (0: none has begun yet).
std::uint64_t newestExchange();
/// The exchange of this process that last connected from local port `clientPort`, kept after it ended (0: none).
/// A connection is recorded before its request goes out, so a server of this process can name the exchange
/// that sent a request it received, however late it reads it.
std::uint64_t exchangeConnectedFrom(int clientPort);

/// A server in this process listens on `port` / no longer does. Exchanges with it keep the process busy until
/// they end or the server holds them; an exchange with any other peer (a gateway outside the process) only
/// for the outside grace.
void serverListening(int port);
void serverStopped(int port);

/// How long, in real seconds, an exchange with a peer outside the process keeps the process busy; after it,
/// the exchange counts as waiting on the outside world, as a held one does, until it ends.
inline constexpr double kDefaultOutsideGrace = 2.0;
void setOutsideGrace(double realSeconds);
double outsideGrace();

/// While exchanges with peers outside the process are in flight: the latest mock time the clock may reach now,
/// the earliest of (mock time when the exchange began + real seconds since). Such a peer answers (or not) on
/// real time, so its exchange must see mock time pass no faster than real time: a slow answer arrives before
/// its deadline, and a peer that never answers meets the time-out after its real length. None when no such
/// exchange is in flight.
std::optional<double> outsideTimeLimit();

/// True when no task is queued or running and every exchange in flight is held on purpose or has waited on
/// a peer outside the process for longer than the outside grace.
bool isIdle();
/// Waits until any of the above changes, or `realSeconds` pass.
void waitForChange(double realSeconds);
/// One line for a failure message: what keeps the process busy.
std::string describe();

}  // namespace platform::activity
