#include "platform/foundation/Activity.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>

namespace platform::activity {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::int64_t tasks = 0;
    std::uint64_t lastExchange = 0;
    std::map<std::uint64_t, int> exchanges;  // id -> client port (0 while connecting)
    std::map<int, int> holds;                // client port -> count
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

bool idleLocked(const State& s) {
    if (s.tasks != 0) return false;
    for (const auto& [id, port] : s.exchanges) {
        if (port == 0) return false;
        auto held = s.holds.find(port);
        if (held == s.holds.end() || held->second <= 0) return false;
    }
    return true;
}

}  // namespace

void taskQueued() { change([](State& s) { ++s.tasks; }); }
void taskFinished() { change([](State& s) { --s.tasks; }); }

std::uint64_t exchangeBegan() {
    std::uint64_t id = 0;
    change([&](State& s) {
        id = ++s.lastExchange;
        s.exchanges[id] = 0;
    });
    return id;
}

void exchangeConnected(std::uint64_t exchange, int localPort) {
    change([&](State& s) {
        auto found = s.exchanges.find(exchange);
        if (found != s.exchanges.end()) found->second = localPort;
    });
}

void exchangeEnded(std::uint64_t exchange) { change([&](State& s) { s.exchanges.erase(exchange); }); }

void holdBegan(int clientPort) { change([&](State& s) { ++s.holds[clientPort]; }); }

void holdEnded(int clientPort) {
    change([&](State& s) {
        auto found = s.holds.find(clientPort);
        if (found != s.holds.end() && --found->second <= 0) s.holds.erase(found);
    });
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
    for (const auto& [id, port] : s.exchanges) {
        out << " [#" << id << (port == 0 ? " connecting" : " port " + std::to_string(port))
            << (s.holds.count(port) ? " held" : "") << "]";
    }
    return out.str();
}

}  // namespace platform::activity
