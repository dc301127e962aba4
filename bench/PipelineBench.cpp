// 1,000 gateway calls through the whole pipeline (request, serial request queue, operation state machine, URL
// session, answer parsing, completion on the main queue) against the simulated gateway with a context already
// established, beside the same 1,000 POSTs made with bare libcurl in the same run. Prints both and their ratio;
// exits non-zero when the pipeline takes more than 1.5 times the bare figure.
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
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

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

Fixture* gFixture = nullptr;

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_Pipeline(benchmark::State& state) {
    gFixture->sim.clearRequestLog();  // both runs start with the same simulator state
    for (auto _ : state) {
        const int ok = gFixture->runCalls(kCalls);
        if (ok != kCalls) state.SkipWithError("a pipeline call failed");
    }
}

void BM_BareCurl(benchmark::State& state) {
    const std::string url = gFixture->sim.baseUrl() + "/ws";
    const std::string body = kBody.dump();
    const std::string context = *gFixture->connector->contextID();
    const std::string cookie = *gFixture->connector->cookie();
    gFixture->sim.clearRequestLog();  // both runs start with the same simulator state
    for (auto _ : state) {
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
            if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("a bare POST failed");
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            if (status != 200) state.SkipWithError("a bare POST was not answered 200");
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
        }
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

// Medians of five runs of 1,000 calls each.
BENCHMARK(BM_BareCurl)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_Pipeline)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    platform::RunLoop::adoptCurrentThreadAsMain();
    Fixture fixture;
    gFixture = &fixture;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gFixture = nullptr;
    const auto bare = reporter.seconds.find("BM_BareCurl");
    const auto pipeline = reporter.seconds.find("BM_Pipeline");
    if (bare == reporter.seconds.end() || pipeline == reporter.seconds.end() || bare->second <= 0) {
        std::printf("ratio: not measured\n");
        return 1;
    }
    const double ratio = pipeline->second / bare->second;
    std::printf("%d calls: pipeline / bare libcurl = %.2f (limit %.2f)\n", kCalls, ratio, kMaxRatio);
    return ratio <= kMaxRatio ? 0 : 1;
}
