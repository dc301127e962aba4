#include "platform/foundation/Activity.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RequestHold.h"

namespace platform::activity {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct Exchange {
    int localPort = 0;  // 0 while connecting
    int peerPort = 0;
    SteadyClock::time_point began;
    double mockBegan = 0;  // platform::Clock::now() when it began
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::int64_t tasks = 0;
    std::uint64_t lastExchange = 0;
    std::map<std::uint64_t, Exchange> exchanges;
    std::map<int, int> holds;    // client port -> count
    std::map<int, std::uint64_t> connectedFrom;  // local port -> the exchange that last connected from it
    std::map<int, int> servers;  // port listened on in this process -> count
    double outsideGrace = kDefaultOutsideGrace;
};

State& state() {
    static State* s = new State();
    return *s;
}

template <typename F>
void change(F&& f) {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        f(s);
    }
    s.changed.notify_all();
}

bool isOutside(const State& s, const Exchange& e) { return s.servers.find(e.peerPort) == s.servers.end(); }

bool graceOver(const State& s, const Exchange& e, SteadyClock::time_point now) {
    return isOutside(s, e) && now - e.began >= std::chrono::duration<double>(s.outsideGrace);
}

bool isHeld(const State& s, const Exchange& e) {
    if (e.localPort == 0) return false;
    auto held = s.holds.find(e.localPort);
    return held != s.holds.end() && held->second > 0;
}

bool idleLocked(const State& s) {
    if (s.tasks != 0) return false;
    const auto now = SteadyClock::now();
    for (const auto& [id, e] : s.exchanges)
        if (!isHeld(s, e) && !graceOver(s, e, now)) return false;
    return true;
}

}  // namespace

void taskQueued() { change([](State& s) { ++s.tasks; }); }
void taskFinished() { change([](State& s) { --s.tasks; }); }

std::uint64_t exchangeBegan(int peerPort) {
    std::uint64_t id = 0;
    const double mockNow = Clock::now();
    change([&](State& s) {
        id = ++s.lastExchange;
        s.exchanges[id] = Exchange{0, peerPort, SteadyClock::now(), mockNow};
    });
    return id;
}

void exchangeConnected(std::uint64_t exchange, int localPort) {
    change([&](State& s) {
        auto found = s.exchanges.find(exchange);
        if (found == s.exchanges.end()) return;
        found->second.localPort = localPort;
        s.connectedFrom[localPort] = exchange;
    });
}

void exchangeEnded(std::uint64_t exchange) {
    int localPort = 0;
    change([&](State& s) {
        auto found = s.exchanges.find(exchange);
        if (found == s.exchanges.end()) return;
        localPort = found->second.localPort;
        s.exchanges.erase(found);
    });
    // A server of this process holding this exchange's request lets it go now, on this thread: the client has
    // given up (its time-out or cancel, on mock time), however late its socket closes on real time.
    if (localPort != 0) RequestHold::releaseHoldsOfClient(localPort);
}

void holdBegan(int clientPort) { change([&](State& s) { ++s.holds[clientPort]; }); }

void holdEnded(int clientPort) {
    change([&](State& s) {
        auto found = s.holds.find(clientPort);
        if (found != s.holds.end() && --found->second <= 0) s.holds.erase(found);
    });
}

bool exchangeInFlightFrom(int clientPort) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& [id, e] : s.exchanges)
        if (e.localPort == clientPort) return true;
    return false;
}

std::uint64_t newestExchange() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lastExchange;
}

std::uint64_t exchangeConnectedFrom(int clientPort) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto found = s.connectedFrom.find(clientPort);
    return found == s.connectedFrom.end() ? 0 : found->second;
}

void serverListening(int port) { change([&](State& s) { ++s.servers[port]; }); }

void serverStopped(int port) {
    change([&](State& s) {
        auto found = s.servers.find(port);
        if (found != s.servers.end() && --found->second <= 0) s.servers.erase(found);
    });
}

void setOutsideGrace(double realSeconds) { change([&](State& s) { s.outsideGrace = realSeconds < 0 ? 0 : realSeconds; }); }

double outsideGrace() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.outsideGrace;
}

std::optional<double> outsideTimeLimit() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const auto now = SteadyClock::now();
    std::optional<double> limit;
    for (const auto& [id, e] : s.exchanges) {
        if (!isOutside(s, e)) continue;
        const double age = std::chrono::duration<double>(now - e.began).count();
        if (!limit || e.mockBegan + age < *limit) limit = e.mockBegan + age;
    }
    return limit;
}

bool isIdle() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return idleLocked(s);
}

void waitForChange(double realSeconds) {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    s.changed.wait_for(lock, std::chrono::duration<double>(realSeconds));
}

std::string describe() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::ostringstream out;
    out << s.tasks << " task(s) queued or running, " << s.exchanges.size() << " HTTP exchange(s) in flight";
    const auto now = SteadyClock::now();
    for (const auto& [id, e] : s.exchanges) {
        out << " [#" << id << (e.localPort == 0 ? " connecting" : " port " + std::to_string(e.localPort))
            << (isHeld(s, e) ? " held" : "") << (graceOver(s, e, now) ? " unanswered from outside" : "") << "]";
    }
    return out.str();
}

}  // namespace platform::activity
