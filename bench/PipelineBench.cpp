// 1,000 gateway calls through the whole pipeline (request, serial request queue, operation state machine, URL
// session, answer parsing, completion on the main queue) against the simulated gateway with a context already
// established, beside the same 1,000 POSTs made with bare libcurl, interleaved in rounds (BenchRounds.h). Prints
// both and the median of the rounds' ratios; exits non-zero when that passes 1.5. The work spans threads (the
// caller's, the network thread, the simulated gateway's) and waits on the network: it is timed by the wall clock.
//
// The call is the event channel's opening call, whose answer is small: the figure measures what the pipeline
// adds to an exchange, not the parsing of a large answer (a whole topology answer takes as long to parse as a
// loopback exchange takes).
//
// Where the time goes. Most of a call, in both runs, is the exchange itself: a new connection, the simulated
// gateway's answer (its accept thread hands the connection to a worker of its own), the close; libcurl's own work
// is the same in both. In a stream of calls the pipeline makes no thread switch of its own: the network thread
// runs each answer's completion on the session's idle queue, the operation's states follow one another on that
// thread, and the next call's request goes out from there. The caller's completion runs on the main queue beside
// the next exchange: the network thread wakes the main thread once the next request has gone out, while it waits
// for the answer. That order is worth a third of a call on a virtual machine, where waking a sleeping thread costs
// the waker about 20 microseconds (an interrupt to another processor), as much as sending the request. libcurl
// sends a request on the turn after its connection is up, so a wake-up made "just before the network thread
// waits" came between the next call's connect and its request; and the main thread, woken at that moment, often
// ran on the processor that the gateway's accept thread or worker was about to use, and delayed them. On a quiet
// machine a call then took 0.25 to 0.28 ms through the pipeline against 0.16 to 0.19 ms bare (1.4 to 1.7 times;
// traced, the request left 80 microseconds after the connect instead of bare libcurl's 40, and the gateway's
// accept and answer came later too); with the wake-up after the request, and no other change, 0.18 to 0.24 ms,
// 1.0 to 1.3 times.
//
// What the pipeline adds now is work on the network thread between an answer and the next connect, about 55,000
// instructions a call (callgrind) against the bare POST's 145,000 on the client side, 10 to 20 microseconds:
// parsing and classifying the answer and the request's reading of it (10,000), finishing the operation and the
// queue's hand-over to the next call (12,000), the next call's context headers (9,000), its request copy and data
// task with the deadline on the clock (8,000), the transfer's bookkeeping beside libcurl (10,000), and small change
// (the look for a log line nobody wants, the counts the task environment reads); then one look at the network
// without waiting (a microsecond) before the wake-up. The wake-up itself and the caller's completion on the main
// thread (13,000 instructions, with the connector's flow bookkeeping and the request's release) overlap the
// gateway's work on the request.
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchRounds.h"
#include "gateway/KSGatewayConnector.h"
#include "gateway/KSGatewaySettings.h"
#include "gateway/KSRequest.h"
#include "gateway/KSRequestEventChannel.h"
#include "gateway/KSURLFormatter.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/RunLoop.h"

namespace {

constexpr int kCalls = 1000;
constexpr double kMaxRatio = 1.5;
// The body the event channel sends to open a channel without subscriptions.
const platform::JSON kBody = {{"service", "eventmanager"}, {"method", "get_events"}, {"parameters", {{"channelid", "0"}}}};

std::shared_ptr<kestrune::KSRequest> makeCall(const std::shared_ptr<kestrune::KSGatewayConnector>& connector) {
    return std::make_shared<kestrune::KSRequestEventChannel>(connector, 0, nullptr);
}

struct Fixture {
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<kestrune::KSGatewayConnector> connector;

    Fixture() {
        sim.start("typical-home");
        kestrune::KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        connector = kestrune::KSGatewayConnector::make();
        connector->storeCredentialsWithUserName(sim.credentials().username, sim.credentials().password);
        connector->setGatewayReachableByWLAN(true);
        if (runCalls(1) != 1) {
            std::fprintf(stderr, "cannot log in to the simulated gateway\n");
            std::exit(1);
        }
    }

    // Queues `count` calls and runs the main loop until all have completed; answers how many succeeded.
    int runCalls(int count) {
        int done = 0, succeeded = 0;
        for (int i = 0; i < count; ++i) {
            auto request = makeCall(connector);
            request->performRequestWithCompletion([&](std::int64_t result) {
                ++done;
                succeeded += result == kestrune::KSRequestResultSucceeded;
            });
        }
        platform::RunLoop::runUntil([&] { return done == count; }, 300.0);
        return succeeded;
    }
};

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// Runs the same 1,000 POSTs as the pipeline's calls with bare libcurl, one connection each.
void bareCurl(const std::string& url, const std::string& body, const std::string& context, const std::string& cookie) {
    for (int i = 0; i < kCalls; ++i) {
        CURL* curl = curl_easy_init();
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, ("Authorization: X-Sah " + context).c_str());
        headers = curl_slist_append(headers, ("X-Context: " + context).c_str());
        headers = curl_slist_append(headers, ("Cookie: " + cookie + ";").c_str());
        headers = curl_slist_append(headers, "Content-Type: application/x-sah-ws-4-call+json; charset=UTF-8");
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
        long status = 0;
        const bool sent = curl_easy_perform(curl) == CURLE_OK;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        if (!sent || status != 200) {
            std::fprintf(stderr, "a bare POST failed or was not answered 200\n");
            std::exit(1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    platform::RunLoop::adoptCurrentThreadAsMain();
    Fixture fixture;
    const std::string url = fixture.sim.baseUrl() + "/ws";
    const std::string body = kBody.dump();
    const std::string context = *fixture.connector->contextID();
    const std::string cookie = *fixture.connector->cookie();
    bench::Setup setup;
    setup.title = "Gateway calls through the pipeline, against the same POSTs with bare libcurl";
    setup.baselineName = "bare libcurl";
    setup.subjectName = "pipeline";
    setup.ratioName = "pipeline / bare libcurl";
    setup.timing = bench::Timing::Wall;
    setup.minSeconds = 0;  // one run of 1,000 calls per measurement
    setup.unit = "ms";
    // Each run starts with the same simulator state.
    bench::Side bare{[&] {
        fixture.sim.clearRequestLog();
        bareCurl(url, body, context, cookie);
    }};
    bench::Side pipeline{[&] {
        fixture.sim.clearRequestLog();
        if (fixture.runCalls(kCalls) != kCalls) {
            std::fprintf(stderr, "a pipeline call failed\n");
            std::exit(1);
        }
    }};
    setup.comparisons.push_back({std::to_string(kCalls) + " calls", std::move(bare), std::move(pipeline), kMaxRatio});
    return bench::run(setup, argc, argv);
}
