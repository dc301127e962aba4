/*
 * Checks the HTTP layer: header handling in URLRequest and HTTPURLResponse, parsing of Set-Cookie
 * fields in HTTPCookie, and URLSession data tasks over real loopback sockets. Exchange tests run
 * under TaskEnvironment, where mock time moves only through runUntilIdle and fastForwardBy, and
 * time-outs and held answers fire on that clock. Each task's completion writes into an Outcome
 * guarded by its mutex, which the test reads after driving the environment. TestHTTPServer gives
 * well-formed answers and can hold a request until a mock time. RawAnswerServer and
 * SilentOutsidePeer play broken or hanging peers, and only peers that report their port through
 * activity count as part of this process.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Activity.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLSession.h"
#include "support/TestHTTPServer.h"

using namespace platform;
using kestrune::test::TestHTTPServer;

namespace {

// --- request, response and cookies without a network ---

TEST(PlatformHTTPRequest, DefaultsAndCaseInsensitiveHeaderFields) {
    // A new request defaults to GET, a 60 s time-out, cookie handling on and no body.
    URLRequest request(URL::fromString("http://gw/ws"));
    EXPECT_EQ(request.httpMethod(), "GET");
    EXPECT_DOUBLE_EQ(request.timeoutInterval(), 60.0);
    EXPECT_TRUE(request.httpShouldHandleCookies());
    EXPECT_FALSE(request.httpBody());

    request.setValueForHTTPHeaderField("text/plain", "Content-Type");
    request.setValueForHTTPHeaderField("X-Sah abc", "Authorization");
    // Field names match regardless of case: setting "content-type" replaces the value of the
    // existing entry, which keeps its first spelling and its position.
    request.setValueForHTTPHeaderField("application/json", "content-type");  // replaces in place
    // addValue appends to an existing field with ", " instead of creating a second entry, so
    // "x-list" joins "X-List" to give "b, c".
    request.addValueForHTTPHeaderField("b", "X-List");
    request.addValueForHTTPHeaderField("c", "x-list");
    EXPECT_EQ(request.valueForHTTPHeaderField("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(request.valueForHTTPHeaderField("X-List"), "b, c");
    // The fields come back in the order they were first set.
    EXPECT_EQ(request.allHTTPHeaderFields(), (HTTPHeaderFields{{"Content-Type", "application/json"},
                                                               {"Authorization", "X-Sah abc"},
                                                               {"X-List", "b, c"}}));
    // Setting nullopt removes the field entirely, which drops the count from three to two.
    request.setValueForHTTPHeaderField(std::nullopt, "AUTHORIZATION");
    EXPECT_FALSE(request.valueForHTTPHeaderField("Authorization"));
    EXPECT_EQ(request.allHTTPHeaderFields().size(), 2u);
}

// headerFieldList keeps the fields exactly as received, with duplicates and their original
// spelling. Lookups join repeated names regardless of case, in order, so the two Set-Cookie lines
// give "a=1, b=2" and allHeaderFields has only two names.
TEST(PlatformHTTPResponse, JoinsRepeatedFieldsAndKeepsTheRawList) {
    const HTTPHeaderFields raw = {{"Set-Cookie", "a=1"}, {"Content-Type", "text/plain"}, {"set-cookie", "b=2"}};
    HTTPURLResponse response(URL::fromString("http://gw/ws"), 200, raw);
    EXPECT_EQ(response.statusCode(), 200);
    EXPECT_EQ(response.valueForHTTPHeaderField("SET-COOKIE"), "a=1, b=2");
    EXPECT_EQ(response.valueForHTTPHeaderField("content-type"), "text/plain");
    EXPECT_FALSE(response.valueForHTTPHeaderField("Location"));
    EXPECT_EQ(response.headerFieldList(), raw);
    EXPECT_EQ(response.allHeaderFields().size(), 2u);
    // A plain URLResponse is not an HTTP response.
    std::shared_ptr<URLResponse> plain = std::make_shared<URLResponse>(URL::fromString("file:///x"));
    // dynamic_pointer_cast is how these tests tell an HTTP response from a plain one, here and in
    // Outcome::http.
    EXPECT_EQ(std::dynamic_pointer_cast<HTTPURLResponse>(plain), nullptr);
}

// Set-Cookie may arrive as separate fields or joined by commas, as a lookup produces. A comma
// inside an Expires date, in either date style, does not end a cookie. Names and values are
// trimmed, a value may contain '=', and an empty value is kept. An entry without '=' or with an
// empty name is dropped, and fields other than Set-Cookie are ignored.
TEST(PlatformHTTPCookie, ParsesSeveralLinesAndOneJoinedValue) {
    struct Case {
        const char* name;
        HTTPHeaderFields fields;
        std::vector<std::pair<std::string, std::string>> cookies;
    };
    const std::vector<Case> cases = {
        {"two lines", {{"Set-Cookie", "a=1; Path=/"}, {"Set-Cookie", "b=2; HttpOnly"}}, {{"a", "1"}, {"b", "2"}}},
        {"joined, comma in Expires",
         {{"Set-Cookie", "sessid=abc; Expires=Wed, 21 Oct 2015 07:28:00 GMT; Path=/, other=x; Max-Age=5"}},
         {{"sessid", "abc"}, {"other", "x"}}},
        {"joined, dashed date", {{"set-cookie", "a=1; expires=Wed, 09-Jun-2021 10:18:14 GMT,b=2"}}, {{"a", "1"}, {"b", "2"}}},
        {"value with equals and blanks", {{"SET-COOKIE", "  token = ab== ; Path=/"}}, {{"token", "ab=="}}},
        {"empty value kept", {{"Set-Cookie", "a="}}, {{"a", ""}}},
        {"no pair or no name skipped", {{"Set-Cookie", "novalue; Path=/"}, {"Set-Cookie", "=v"}}, {}},
        {"other fields ignored", {{"Cookie", "x=1"}, {"Set-Cookie2", "y=2"}}, {}},
    };
    // The URL supplies the domain and path for cookies that do not state them.
    const auto url = URL::fromString("http://localhost:8080/ws/call");
    ASSERT_TRUE(url);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& cookie : HTTPCookie::cookiesWithResponseHeaderFields(c.fields, *url)) {
            got.emplace_back(cookie.name(), cookie.value());
        }
        EXPECT_EQ(got, c.cookies);
    }

    // A Domain attribute is kept as sent even when it does not match the URL's host. A cookie
    // without attributes takes the URL's host as its domain, and the URL path up to its last slash
    // as its path, so "/ws/call" gives "/ws". attribute() looks up by lower-case name and returns
    // the raw text.
    const auto cookies = HTTPCookie::cookiesWithResponseHeaderFields(
        {{"Set-Cookie", "s=1; Domain=gateway.home; Expires=Wed, 21 Oct 2015 07:28:00 GMT; Secure; HttpOnly"},
         {"Set-Cookie", "t=2"}},
        *url);
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[0].domain(), "gateway.home");  // kept although the URL's host differs
    EXPECT_EQ(cookies[0].attribute("expires"), "Wed, 21 Oct 2015 07:28:00 GMT");
    EXPECT_TRUE(cookies[0].isSecure());
    EXPECT_TRUE(cookies[0].isHTTPOnly());
    EXPECT_EQ(cookies[1].domain(), "localhost");
    EXPECT_EQ(cookies[1].path(), "/ws");
}

// --- exchanges with a real server ---

// What one task's completion reported.
struct Outcome {
    // The completion fills every field under this lock from the delegate queue while the test
    // thread reads. It is mutable so that const readers can lock it.
    mutable std::mutex mutex;
    // Counts completions, so a test can prove a task completed exactly once and never again.
    int calls = 0;
    std::optional<std::string> data;
    std::shared_ptr<URLResponse> response;
    std::optional<URLError> error;
    // True when the completion ran on the session's delegate queue.
    bool onDelegateQueue = false;
    // The mock time of the completion, read from Clock::now; it stays -1 until a completion runs.
    TimeInterval at = -1;

    int callCount() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Null when there is no response or when the response is not HTTP.
    std::shared_ptr<HTTPURLResponse> http() const {
        std::lock_guard lock(mutex);
        return std::dynamic_pointer_cast<HTTPURLResponse>(response);
    }
    // 0 stands for "no error".
    std::int64_t errorCode() const {
        std::lock_guard lock(mutex);
        return error ? error->code : 0;
    }
};

// A port on 127.0.0.1 with nobody listening.
int closedPort() {
    // Binding to port 0 lets the kernel pick a free port, getsockname reads it back, and closing
    // the socket leaves that port with no listener, so a connection there is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Accepts one connection, reads the request head, writes `answer` verbatim and closes: a peer that breaks
// the exchange in ways a proper server never does. With `outsideAfter`, it plays a peer outside the process
// (it does not say that it listens here) that answers that many real seconds after the request arrived.
class RawAnswerServer {
public:
    // The listener is bound and listening before the constructor returns, so a client can connect
    // at once. Only a peer that plays part of this process reports its port through
    // activity::serverListening.
    explicit RawAnswerServer(std::string answer, std::optional<double> outsideAfter = std::nullopt)
        : answer_(std::move(answer)), outsideAfter_(outsideAfter) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 4);
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (!outsideAfter_) activity::serverListening(port_);
        thread_ = std::thread([this] { serve(); });
    }
    // Joining first makes the destructor wait until serve has answered or given up. The stop
    // notice is sent only when the start notice was.
    ~RawAnswerServer() {
        thread_.join();
        ::close(listener_);
        if (!outsideAfter_) activity::serverStopped(port_);
    }
    int port() const { return port_; }

private:
    void serve() {
        pollfd waiting{listener_, POLLIN, 0};
        // Waits at most 5 s for one connection; if none comes, the thread ends without answering.
        if (::poll(&waiting, 1, 5000) <= 0) return;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        std::string head;
        char buffer[4096];
        // Reads until the blank line that ends the request head, and leaves any body unread. A
        // poll time-out or a closed socket ends the reading with whatever has arrived.
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 5000) <= 0) break;
            const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            head.append(buffer, static_cast<size_t>(got));
        }
        // This delay runs on real time, not mock time, like a peer outside the process.
        if (outsideAfter_) std::this_thread::sleep_for(std::chrono::duration<double>(*outsideAfter_));
        // An empty answer makes the peer close without writing anything. MSG_NOSIGNAL keeps a
        // client that has already gone away from raising SIGPIPE in the test process.
        if (!answer_.empty()) ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }

    std::string answer_;
    std::optional<double> outsideAfter_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A peer outside the process as far as the task environment knows (it does not say that it listens here):
// takes connections and never answers, as a gateway that hangs.
class SilentOutsidePeer {
public:
    // There is no thread and no accept: connections stay in the backlog with no request read and
    // no answer.
    SilentOutsidePeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 16);  // the kernel completes the connections; nobody ever reads them
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentOutsidePeer() { ::close(listener_); }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
};

/// Sets the outside grace for one test.
struct ScopedOutsideGrace {
    // Saves the grace in force and restores it on destruction, so one test's setting does not leak
    // into the next.
    explicit ScopedOutsideGrace(double seconds) : previous(activity::outsideGrace()) {
        activity::setOutsideGrace(seconds);
    }
    ~ScopedOutsideGrace() { activity::setOutsideGrace(previous); }
    double previous;
};

// Members are built in declaration order, env first, and destroyed in reverse, so the session and
// the server go away before the environment.
class PlatformHTTPTest : public ::testing::Test {
protected:
    TaskEnvironment env;
    TestHTTPServer server;
    std::shared_ptr<URLSession> session = URLSession::ephemeral();

    // A bad URL fails the test through EXPECT_TRUE, yet a request is still returned so the caller
    // can go on.
    URLRequest requestFor(const std::string& text, TimeInterval timeout = 10.0) {
        auto url = URL::fromString(text);
        EXPECT_TRUE(url) << text;
        return URLRequest(url, timeout);
    }

    // Makes and resumes a task whose completion records into the returned outcome.
    std::shared_ptr<Outcome> send(const URLRequest& request, std::shared_ptr<URLSessionDataTask>* taskOut = nullptr) {
        // The outcome is shared with the completion, so it stays alive however late the completion
        // runs.
        auto outcome = std::make_shared<Outcome>();
        // The queue is captured so the completion can compare it with DispatchQueue::current and
        // record whether it ran there.
        auto queue = session->delegateQueue();
        auto task = session->dataTaskWithRequest(
            request, [outcome, queue](std::optional<std::string> data, std::shared_ptr<URLResponse> response,
                                      std::optional<URLError> error) {
                std::lock_guard lock(outcome->mutex);
                ++outcome->calls;
                outcome->data = std::move(data);
                outcome->response = std::move(response);
                outcome->error = std::move(error);
                outcome->onDelegateQueue = DispatchQueue::current() == queue.get();
                outcome->at = Clock::now();
            });
        // A null task means the session refused the request; it is then neither resumed nor handed
        // back.
        EXPECT_TRUE(task);
        if (task) task->resume();
        if (taskOut) *taskOut = task;
        return outcome;
    }
};

// Both requests are in flight together before runUntilIdle drives them to completion.
TEST_F(PlatformHTTPTest, StatusHeaderFieldsAndBody) {
    std::string receivedRequestId;
    server.http().Get("/status", [&](const httplib::Request& req, httplib::Response& res) {
        // The client's "X-Request-Id" must reach the server under that name, whatever case the
        // handler asks with.
        receivedRequestId = req.get_header_value("x-request-id");
        res.status = 201;
        res.set_header("X-Custom", "one");
        // Both X-Custom headers reach the client, which joins them in order as "one, two".
        res.set_header("x-custom", "two");
        res.set_content("hello", "text/plain");
    });
    server.http().Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.start();

    auto request = requestFor(server.url("/status"));
    request.setValueForHTTPHeaderField("42", "X-Request-Id");
    const auto outcome = send(request);
    const auto empty = send(requestFor(server.url("/empty")));
    env.runUntilIdle();

    ASSERT_EQ(outcome->callCount(), 1);
    EXPECT_TRUE(outcome->onDelegateQueue);
    EXPECT_FALSE(outcome->error);
    EXPECT_EQ(outcome->data, "hello");
    const auto http = outcome->http();
    ASSERT_TRUE(http);
    EXPECT_EQ(http->statusCode(), 201);
    EXPECT_EQ(http->url(), request.url());
    EXPECT_EQ(http->valueForHTTPHeaderField("CONTENT-TYPE"), "text/plain");
    EXPECT_EQ(http->valueForHTTPHeaderField("X-CUSTOM"), "one, two");
    EXPECT_EQ(receivedRequestId, "42");

    ASSERT_EQ(empty->callCount(), 1);
    ASSERT_TRUE(empty->http());
    EXPECT_EQ(empty->http()->statusCode(), 404);
    EXPECT_EQ(empty->data, "");  // an answer without body gives empty data, not none
    // runUntilIdle runs the pending work without moving the clock, so the completion is stamped at
    // mock time 0.
    EXPECT_DOUBLE_EQ(outcome->at, 0.0);  // no mock time passed
}

// Cookie handling is off, so the response fields are the only source of cookies. Parsing the raw
// list and the joined dictionary must give the same two cookies, even though the joined form puts
// the Expires comma between them.
TEST_F(PlatformHTTPTest, SetCookieLinesAreParsedFromTheResponse) {
    server.http().Post("/ws", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "9a4b/sessid=xyz; Path=/; Expires=Wed, 21 Oct 2015 07:28:00 GMT; HttpOnly");
        res.set_header("Set-Cookie", "lang=en; Path=/");
        res.set_content(R"({"status":0,"data":{"contextID":"ctx"}})", "application/x-sah-ws-4-call+json");
    });
    server.start();
    auto request = requestFor(server.url("/ws"));
    request.setHTTPMethod("POST");
    request.setHTTPBody("{}");
    request.setHTTPShouldHandleCookies(false);
    const auto outcome = send(request);
    env.runUntilIdle();

    const auto http = outcome->http();
    ASSERT_TRUE(http);
    const std::vector<std::pair<std::string, std::string>> expected = {{"9a4b/sessid", "xyz"}, {"lang", "en"}};
    for (const auto* fields : {&http->headerFieldList(), &http->allHeaderFields()}) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& cookie : HTTPCookie::cookiesWithResponseHeaderFields(*fields, *http->url())) {
            got.emplace_back(cookie.name(), cookie.value());
        }
        EXPECT_EQ(got, expected);
    }
}

// The POST body is 3 MiB, with byte i set to i*31 % 251, so NUL bytes occur and a body cut at a
// NUL or of the wrong length shows up; byte 9, for example, is 279 % 251 = 28. Each request runs
// to completion before the next, so received holds them in send order.
TEST_F(PlatformHTTPTest, RequestBodyArrivesAsSent) {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> received;  // method, body
    const auto record = [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        received.emplace_back(req.method, req.body);
        // Echoing Content-Type proves the request's own header arrived unchanged.
        res.set_content(req.get_header_value("Content-Type"), "text/plain");
    };
    server.http().Post("/echo", record);
    server.http().Put("/echo", record);
    server.start();

    std::string binary(3 * 1024 * 1024, '\0');
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 31 % 251);
    auto post = requestFor(server.url("/echo"));
    post.setHTTPMethod("POST");
    post.setValueForHTTPHeaderField("application/x-sah-ws-4-call+json; charset=UTF-8", "Content-Type");
    post.setHTTPBody(binary);
    auto put = requestFor(server.url("/echo"));
    put.setHTTPMethod("PUT");
    put.setHTTPBody("{\"k\":\"v\"}");

    const auto posted = send(post);
    env.runUntilIdle();
    const auto putted = send(put);
    env.runUntilIdle();

    std::lock_guard lock(mutex);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, "POST");
    // Compared with == so that a failure prints only the body's size instead of 3 MiB of bytes.
    EXPECT_TRUE(received[0].second == binary) << "body of " << received[0].second.size() << " bytes differs";
    EXPECT_EQ(posted->data, "application/x-sah-ws-4-call+json; charset=UTF-8");
    EXPECT_EQ(received[1], (std::pair<std::string, std::string>{"PUT", "{\"k\":\"v\"}"}));
    EXPECT_EQ(putted->callCount(), 1);
}

// The handler holds the request with no release time, so only the deadline can end it. 9.999 s
// stops just short of 10 s, and another 0.002 crosses it. The completion is stamped at exactly
// 10.0, the deadline, rather than 10.001, where the fast-forward ended.
TEST_F(PlatformHTTPTest, TimeOutFiresExactlyWhenMockTimePassesTheDeadline) {
    server.http().Get("/hang", [&](const httplib::Request& req, httplib::Response&) { server.hold(req); });
    server.start();

    const auto outcome = send(requestFor(server.url("/hang"), 10.0));
    env.runUntilIdle();  // returns once the server holds the request
    EXPECT_EQ(server.holdCount(), 1);
    env.fastForwardBy(9.999);
    EXPECT_EQ(outcome->callCount(), 0);
    env.fastForwardBy(0.002);
    ASSERT_EQ(outcome->callCount(), 1);
    EXPECT_EQ(outcome->errorCode(), kURLErrorTimedOut);
    EXPECT_EQ(outcome->error->domain, kURLErrorDomain);
    EXPECT_FALSE(outcome->data);
    EXPECT_FALSE(outcome->response);
    EXPECT_DOUBLE_EQ(outcome->at, 10.0);
    EXPECT_TRUE(outcome->onDelegateQueue);

    // A time-out of 0 means the default of 60 s.
    const TimeInterval start = env.now();
    const auto byDefault = send(requestFor(server.url("/hang"), 0.0));
    env.fastForwardBy(59.5);
    EXPECT_EQ(byDefault->callCount(), 0);
    env.fastForwardBy(1.0);
    ASSERT_EQ(byDefault->callCount(), 1);
    EXPECT_EQ(byDefault->errorCode(), kURLErrorTimedOut);
    EXPECT_DOUBLE_EQ(byDefault->at, start + 60.0);
    // Much more time passes, and the first task still has exactly one completion even though its
    // request is still held.
    env.fastForwardBy(100.0);
    EXPECT_EQ(outcome->callCount(), 1);
}

// A peer outside the process that never answers keeps the process busy only for a short real-time grace;
// then mock time moves on, and the exchange times out exactly at its deadline.
// A peer outside the process answers on real time: while its exchange is in flight, mock time goes no further
// than the exchange's real age, so a slow answer arrives before its deadline and a peer that never answers meets
// the time-out after its real length. Once nothing is in flight, mock time jumps again.
TEST_F(PlatformHTTPTest, MockTimeFollowsRealTimeWhileAnOutsidePeerWorks) {
    // Sets the real-time grace to 0.1 s for this test only.
    ScopedOutsideGrace grace(0.1);
    using Seconds = std::chrono::duration<double>;
    {
        // This peer does not report its port and answers 0.6 real seconds after the request
        // arrives. fastForwardBy(30) therefore cannot jump past the exchange: mock time is held to
        // its real age, so the completion's stamp cannot exceed the real seconds that have passed.
        RawAnswerServer slowPeer("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate",
                                 /*outsideAfter=*/0.6);
        const auto realStart = std::chrono::steady_clock::now();
        const auto slow = send(requestFor("http://127.0.0.1:" + std::to_string(slowPeer.port()) + "/ws", 10.0));
        env.fastForwardBy(30.0);
        const double realElapsed = Seconds(std::chrono::steady_clock::now() - realStart).count();
        ASSERT_EQ(slow->callCount(), 1);
        EXPECT_FALSE(slow->error) << "the answer came 0.6 real seconds after the request, well within its 10 s";
        EXPECT_EQ(slow->data, "late");
        EXPECT_LE(slow->at, realElapsed) << "mock time ran ahead of the exchange's real age";
        EXPECT_LT(realElapsed, 5.0) << "once the answer was in, the rest of the 30 s went by without waiting";
        EXPECT_DOUBLE_EQ(env.now(), 30.0);
    }

    SilentOutsidePeer silentPeer;
    const auto realStart = std::chrono::steady_clock::now();
    const TimeInterval began = env.now();
    // The time-out is 0.5 s against a peer that never answers. The completion must be stamped at
    // began + 0.5, and at least 0.5 real seconds must also have passed, because mock time could
    // not run ahead of the exchange.
    const auto outcome = send(requestFor("http://127.0.0.1:" + std::to_string(silentPeer.port()) + "/sysbus", 0.5));
    env.fastForwardBy(10.0);
    ASSERT_EQ(outcome->callCount(), 1);
    EXPECT_EQ(outcome->errorCode(), kURLErrorTimedOut);
    EXPECT_DOUBLE_EQ(outcome->at, began + 0.5) << "the time-out fires on its own deadline";
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(500))
        << "the time-out came before its real length had passed";
    // Once the time-out has fired, nothing is in flight, so the remaining 9.5 mock seconds pass at
    // once.
    EXPECT_DOUBLE_EQ(env.now(), began + 10.0);

    // A server of this process is never taken for an outside peer: until it answers, mock time waits.
    std::atomic<bool> answer{false};
    // The handler spins on the atomic, so this in-process server stays busy until the test sets
    // it.
    server.http().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content("slow", "text/plain");
    });
    server.start();
    const auto slow = send(requestFor(server.url("/slow"), 10.0));
    // This server reported its port, so the environment waits for it instead of moving time. With
    // 0.6 as the second argument, the test expects fastForwardBy to throw runtime_error while the
    // server stays busy, and the task not to complete.
    EXPECT_THROW(env.fastForwardBy(20.0, 0.6), std::runtime_error) << "busy past the grace";
    EXPECT_EQ(slow->callCount(), 0);
    answer = true;
    // After the release, the answer is delivered without any change to mock time.
    env.runUntilIdle();
    ASSERT_EQ(slow->callCount(), 1);
    EXPECT_EQ(slow->data, "slow");
}

// The handler's answer is held until mock time 5.0. Nothing arrives at 4.9; at 5.1 the completion
// has arrived, stamped 5.0, the release time.
TEST_F(PlatformHTTPTest, HeldAnswerArrivesWhenMockTimeReleasesIt) {
    server.http().Get("/later", [&](const httplib::Request& req, httplib::Response& res) {
        server.hold(req, Clock::now() + 5.0);
        res.set_content("late", "text/plain");
    });
    server.start();
    const auto outcome = send(requestFor(server.url("/later"), 10.0));
    env.fastForwardBy(4.9);
    EXPECT_EQ(outcome->callCount(), 0);
    env.fastForwardBy(0.2);
    ASSERT_EQ(outcome->callCount(), 1);
    EXPECT_EQ(outcome->data, "late");
    EXPECT_DOUBLE_EQ(outcome->at, 5.0);
    // After the answer has come, another 20 s passes without a time-out completion or an error.
    env.fastForwardBy(20.0);  // the deadline was dropped with the answer
    EXPECT_EQ(outcome->callCount(), 1);
    EXPECT_FALSE(outcome->error);
}

// The release and the deadline are both at mock time 10.0. Exactly one completion happens, the
// time-out, and the second fast-forward shows that no late answer completes the task again.
TEST_F(PlatformHTTPTest, AnswerAndDeadlineAtTheSameInstantCompleteOnce) {
    server.http().Get("/edge", [&](const httplib::Request& req, httplib::Response& res) {
        server.hold(req, Clock::now() + 10.0);
        res.set_content("edge", "text/plain");
    });
    server.start();
    const auto outcome = send(requestFor(server.url("/edge"), 10.0));
    env.fastForwardBy(10.0);
    env.fastForwardBy(5.0);
    EXPECT_EQ(outcome->callCount(), 1);
    EXPECT_EQ(outcome->errorCode(), kURLErrorTimedOut);  // the deadline was scheduled first
}

// Two cancels still give one completion with kURLErrorCancelled, the state goes from Running to
// Completed, and the dropped deadline never fires afterwards.
TEST_F(PlatformHTTPTest, CancelCompletesOnceWithCancelled) {
    server.http().Get("/hang", [&](const httplib::Request& req, httplib::Response&) { server.hold(req); });
    server.start();

    std::shared_ptr<URLSessionDataTask> task;
    const auto outcome = send(requestFor(server.url("/hang")), &task);
    env.runUntilIdle();
    EXPECT_EQ(task->state(), URLSessionDataTask::State::Running);
    task->cancel();
    task->cancel();
    env.runUntilIdle();
    ASSERT_EQ(outcome->callCount(), 1);
    EXPECT_EQ(outcome->errorCode(), kURLErrorCancelled);
    EXPECT_EQ(task->state(), URLSessionDataTask::State::Completed);
    env.fastForwardBy(30.0);  // no time-out after the cancel
    EXPECT_EQ(outcome->callCount(), 1);

    // Cancelled before resume: completes at once, and resume does nothing.
    std::atomic<int> calls{0};
    std::atomic<std::int64_t> code{0};
    // This task is never resumed before cancel. Cancel completes it at once, and a later resume
    // sends nothing, so holdCount stays at the first task's single held request.
    auto suspended = session->dataTaskWithRequest(requestFor(server.url("/hang")),
                                                  [&](auto, auto, std::optional<URLError> error) {
                                                      ++calls;
                                                      code = error ? error->code : 0;
                                                  });
    ASSERT_TRUE(suspended);
    suspended->cancel();
    suspended->resume();
    env.runUntilIdle();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(code.load(), kURLErrorCancelled);
    EXPECT_EQ(server.holdCount(), 1);  // it never reached the server
}

// The session does not follow redirects: the 302 reaches the completion with its Location header,
// and the handler for the target never runs.
TEST_F(PlatformHTTPTest, RedirectIsNotFollowed) {
    std::atomic<int> otherHits{0};
    server.http().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/other", 302);
    });
    server.http().Get("/other", [&](const httplib::Request&, httplib::Response& res) {
        ++otherHits;
        res.set_content("other", "text/plain");
    });
    server.start();
    const auto outcome = send(requestFor(server.url("/moved")));
    env.runUntilIdle();
    const auto http = outcome->http();
    ASSERT_TRUE(http);
    EXPECT_EQ(http->statusCode(), 302);
    EXPECT_EQ(http->valueForHTTPHeaderField("location"), "/other");
    EXPECT_EQ(otherHits.load(), 0);
}

// A 50 MiB body with marked first and last bytes; checking the size and both ends shows the whole
// body came through.
TEST_F(PlatformHTTPTest, FiftyMegabyteAnswer) {
    constexpr size_t size = 50u * 1024u * 1024u;
    server.http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        std::string body(size, 'x');
        body.front() = '<';
        body.back() = '>';
        res.set_content(std::move(body), "application/octet-stream");
    });
    server.start();
    const auto outcome = send(requestFor(server.url("/big")));
    env.runUntilIdle();
    ASSERT_EQ(outcome->callCount(), 1);
    ASSERT_TRUE(outcome->data);
    EXPECT_EQ(outcome->data->size(), size);
    EXPECT_EQ(outcome->data->front(), '<');
    EXPECT_EQ(outcome->data->back(), '>');
}

// Each raw peer breaks the exchange differently: fewer body bytes than Content-Length, a chunk
// announced as hex 100 (256 bytes) with only 3 bytes sent, or a close with no answer at all. Every
// case gives kURLErrorNetworkConnectionLost, with neither data nor response.
TEST_F(PlatformHTTPTest, TransportFailuresCarryTheirURLErrorCodes) {
    struct Case {
        const char* name;
        std::string answer;  // what a raw peer writes before it closes
        std::int64_t code;
    };
    const std::vector<Case> cases = {
        {"closed mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly a part", kURLErrorNetworkConnectionLost},
        {"closed mid-chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100\r\nabc",
         kURLErrorNetworkConnectionLost},
        {"closed without answer", "", kURLErrorNetworkConnectionLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer is destroyed at the end of each pass, which joins its thread before the next
        // row starts.
        RawAnswerServer peer(c.answer);
        const auto outcome = send(requestFor("http://127.0.0.1:" + std::to_string(peer.port()) + "/ws"));
        env.runUntilIdle();
        ASSERT_EQ(outcome->callCount(), 1);
        EXPECT_EQ(outcome->errorCode(), c.code);
        EXPECT_FALSE(outcome->data);
        EXPECT_FALSE(outcome->response);
    }

    server.start();
    // A refused connection maps to kURLErrorCannotConnectToHost. A name under the reserved
    // .invalid top level never resolves, so it maps to kURLErrorCannotFindHost.
    const auto refused = send(requestFor("http://127.0.0.1:" + std::to_string(closedPort()) + "/ws"));
    const auto unknownHost = send(requestFor("http://no-such-gateway.invalid/ws"));
    env.runUntilIdle();
    EXPECT_EQ(refused->errorCode(), kURLErrorCannotConnectToHost);
    EXPECT_EQ(unknownHost->errorCode(), kURLErrorCannotFindHost);
    // Even a failure before any connection is made completes on the delegate queue.
    EXPECT_TRUE(unknownHost->onDelegateQueue);
}

// A default URLRequest has no URL, and the session returns no task for it. A task with a null
// completion is accepted and still runs to Completed.
TEST_F(PlatformHTTPTest, NoTaskForARequestWithoutURL) {
    server.start();
    EXPECT_EQ(session->dataTaskWithRequest(URLRequest(), [](auto, auto, auto) {}), nullptr);
    auto task = session->dataTaskWithRequest(requestFor(server.url("/none")), nullptr);  // no completion: fine
    ASSERT_TRUE(task);
    task->resume();
    env.runUntilIdle();
    EXPECT_EQ(task->state(), URLSessionDataTask::State::Completed);
}

}  // namespace
