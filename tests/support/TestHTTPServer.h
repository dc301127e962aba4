#pragma once
// A cpp-httplib server on 127.0.0.1 with an ephemeral port, for tests that need a real HTTP peer.
//
//   TestHTTPServer server;
//   server.http().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
//   server.http().Get("/slow", [&](const httplib::Request& req, httplib::Response&) { server.hold(req); });
//   server.start();                           // after every route is registered
//   auto url = URL::fromString(server.url("/ok"));
//
// hold() blocks the handler with a platform::RequestHold: the exchange then no longer keeps the task
// environment busy, so mock time can move (a deadline ends the hold on the clock; without one it lasts until
// releaseHolds() or the server stops).
// Traps:
// - Register routes before start(); the server reads them from its own threads.
// - Declare the server after the TaskEnvironment (so it stops first); stopping releases every hold.
// - The process ignores SIGPIPE once a server exists: a held handler may answer a client that has gone.
// - A held request occupies one of kWorkerThreads workers until it is released.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RequestHold.h"

namespace kestrune::test {

class TestHTTPServer {
public:
    static constexpr size_t kWorkerThreads = 16;

    TestHTTPServer();
    ~TestHTTPServer();
    TestHTTPServer(const TestHTTPServer&) = delete;
    TestHTTPServer& operator=(const TestHTTPServer&) = delete;

    httplib::Server& http() { return server_; }
    /// Starts answering on the listening socket (bound since construction).
    void start();
    /// Releases holds, stops and joins the server thread; idempotent.
    void stop();

    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;

    /// Holds the request in its handler until released, or until `deadline` on platform::Clock.
    void hold(const httplib::Request& request, std::optional<platform::TimeInterval> deadline = std::nullopt);
    void releaseHolds();
    /// How many holds have begun so far.
    int holdCount() const;

private:
    httplib::Server server_;
    int port_ = -1;
    bool listening_ = false;  // told to the activity bookkeeping
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<platform::RequestHold>> holds_;
    int holdCount_ = 0;
    bool stopping_ = false;
};

}  // namespace kestrune::test
