#include "support/TestHTTPServer.h"

#include <chrono>
#include <csignal>
#include <stdexcept>

#include "platform/foundation/Activity.h"

namespace kestrune::test {

TestHTTPServer::TestHTTPServer() {
    std::signal(SIGPIPE, SIG_IGN);
    // One request per connection: a worker never lingers in keep-alive after its answer, so stop() is quick.
    server_.set_keep_alive_max_count(1);
    // Each held request occupies a worker until released; leave room for several at once.
    server_.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("TestHTTPServer: cannot bind 127.0.0.1");
    platform::activity::serverListening(port_);
    listening_ = true;
}

TestHTTPServer::~TestHTTPServer() { stop(); }

void TestHTTPServer::start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only works on a running server: wait (briefly) until the accept loop is up.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < guard) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void TestHTTPServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    releaseHolds();
    server_.stop();
    if (thread_.joinable()) thread_.join();
    if (listening_) {
        listening_ = false;
        platform::activity::serverStopped(port_);
    }
}

std::string TestHTTPServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHTTPServer::hold(const httplib::Request& request, std::optional<platform::TimeInterval> deadline) {
    {
        std::lock_guard lock(mutex_);
        ++holdCount_;  // counted before the hold begins, so a test that sees the process idle sees the count
    }
    // The deadline is ours rather than the hold's: it goes on the clock before the hold begins, and when it
    // falls due in the moment between the hold beginning and this thread storing it, it marks the process busy
    // until this thread has released the hold, so the environment never moves on past an unreleased deadline.
    struct Pending {
        std::mutex mutex;
        bool due = false;
        std::shared_ptr<platform::RequestHold> hold;
    };
    auto pending = std::make_shared<Pending>();
    platform::Clock::ScheduleId scheduled = 0;
    if (deadline) {
        scheduled = platform::Clock::scheduleAt(*deadline, [pending] {
            std::shared_ptr<platform::RequestHold> hold;
            {
                std::lock_guard lock(pending->mutex);
                pending->due = true;
                hold = pending->hold;
                if (!hold) platform::activity::taskQueued();  // ended below, once the hold is released
            }
            if (hold) hold->release();
        });
    }
    auto hold = platform::RequestHold::make(request.remote_port, std::nullopt);
    bool dueBeforeStored = false;
    {
        std::lock_guard lock(pending->mutex);
        pending->hold = hold;
        dueBeforeStored = pending->due;
    }
    bool releaseNow = dueBeforeStored;
    {
        std::lock_guard lock(mutex_);
        releaseNow = releaseNow || stopping_;
        if (!releaseNow) holds_.push_back(hold);
    }
    if (releaseNow) hold->release();
    if (dueBeforeStored) platform::activity::taskFinished();
    hold->wait();
    if (scheduled != 0) platform::Clock::cancel(scheduled);
}

void TestHTTPServer::releaseHolds() {
    std::vector<std::shared_ptr<platform::RequestHold>> holds;
    {
        std::lock_guard lock(mutex_);
        holds.swap(holds_);
    }
    for (auto& hold : holds) hold->release();
}

int TestHTTPServer::holdCount() const {
    std::lock_guard lock(mutex_);
    return holdCount_;
}

}  // namespace kestrune::test
