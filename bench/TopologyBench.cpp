// A topology answer of 10, 100 and 1,000 devices parsed and turned into an overview, beside the bare
// nlohmann::json parse of the same bytes in the same run. Prints the ratio for each size; exits non-zero when the
// overview of 1,000 devices takes more than 4 times the bare parse.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "model/KSTopologyOverview.h"
#include "platform/foundation/JSON.h"
#include "requests/common/KSRequestTopology.h"

namespace {

constexpr double kMaxRatio = 4.0;
const int kSizes[] = {10, 100, 1000};

// The typical home with `devices` more devices spread over its access points and Ethernet ports.
std::string answerWithDevices(int devices) {
    std::ifstream file(std::string(KS_SCENARIOS_DIR) + "/typical-home.json");
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json scenario = nlohmann::json::parse(text.str());
    nlohmann::json root = scenario["topology"];
    nlohmann::json& lan = root["Children"][0]["Children"];
    for (int i = 0; i < devices; ++i) {
        nlohmann::json& port = lan[i % lan.size()];
        const std::string interface = port["Key"];
        const bool wifi = interface.rfind("wl", 0) == 0;
        char mac[32];
        std::snprintf(mac, sizeof mac, "02:00:00:%02X:%02X:%02X", (i >> 16) & 0xff, (i >> 8) & 0xff, i & 0xff);
        nlohmann::json device = {
            {"Key", mac},
            {"Name", "Device " + std::to_string(i)},
            {"Active", i % 7 != 0},
            {"Tags", "lan edev mac physical ipv4 dhcp"},
            {"PhysAddress", mac},
            {"DeviceType", "computer"},
            {"IPv4Address", {{{"Address", "10." + std::to_string(i / 250) + ".0." + std::to_string(i % 250 + 1)},
                              {"Status", "reachable"}}}},
            {"InterfaceName", interface},
            {"Layer2Interface", interface},
            {"LastConnection", "2025-12-31T22:15:00Z"},
        };
        if (wifi) device["SignalStrength"] = -40 - (i % 55);
        port["Children"].push_back(std::move(device));
    }
    return nlohmann::json({{"status", nlohmann::json::array({root})}}).dump();
}

std::map<int, std::string> gAnswers;

void BM_BareParse(benchmark::State& state) {
    const std::string& bytes = gAnswers[static_cast<int>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(bytes));
}

void BM_Overview(benchmark::State& state) {
    const std::string& bytes = gAnswers[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        auto answer = platform::JSONSerialization::JSONObjectWithData(bytes);
        auto request = std::make_shared<kestrune::KSRequestTopology>(nullptr);
        if (!answer || !request->processResponse(*answer)) state.SkipWithError("the answer did not parse");
        kestrune::KSTopologyOverview overview(request);
        benchmark::DoNotOptimize(overview.networkDevices().size());
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

BENCHMARK(BM_BareParse)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Overview)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    for (int n : kSizes) gAnswers[n] = answerWithDevices(n);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int status = 0;
    for (int n : kSizes) {
        const auto bare = reporter.seconds.find("BM_BareParse/" + std::to_string(n));
        const auto overview = reporter.seconds.find("BM_Overview/" + std::to_string(n));
        if (bare == reporter.seconds.end() || overview == reporter.seconds.end() || bare->second <= 0) {
            std::printf("%d devices: not measured\n", n);
            status = 1;
            continue;
        }
        const double ratio = overview->second / bare->second;
        std::printf("%d devices (%zu bytes): overview / bare parse = %.2f%s\n", n, gAnswers[n].size(), ratio,
                    n == 1000 ? (ratio <= kMaxRatio ? " (limit 4.00)" : " (limit 4.00: over)") : "");
        if (n == 1000 && ratio > kMaxRatio) status = 1;
    }
    return status;
}
