// A topology answer of 10, 100 and 1,000 devices parsed and turned into an overview, beside the bare
// nlohmann::json parse of the same bytes, interleaved in rounds (BenchRounds.h). Prints the median ratio for each
// size; exits non-zero when the overview of 1,000 devices takes more than 4 times the bare parse. Both sides run
// on the measuring thread alone: they are timed by its CPU time, which another process on the same core does not
// inflate.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "BenchRounds.h"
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

}  // namespace

int main(int argc, char** argv) {
    std::map<int, std::string> answers;
    for (int n : kSizes) answers[n] = answerWithDevices(n);
    bench::Setup setup;
    setup.title = "Topology answer to overview, against the bare nlohmann::json parse of the same bytes";
    setup.baselineName = "bare parse";
    setup.subjectName = "overview";
    setup.ratioName = "overview / bare parse";
    for (int n : kSizes) {
        const std::string& bytes = answers[n];
        bench::Side bare{[&bytes] { bench::doNotOptimize(nlohmann::json::parse(bytes)); }};
        bench::Side overview{[&bytes] {
            auto answer = platform::JSONSerialization::JSONObjectWithData(bytes);
            auto request = std::make_shared<kestrune::KSRequestTopology>(nullptr);
            if (!answer || !request->processResponse(*answer)) {
                std::fprintf(stderr, "the answer did not parse\n");
                std::exit(1);
            }
            kestrune::KSTopologyOverview overview(request);
            bench::doNotOptimize(overview.networkDevices().size());
        }};
        setup.comparisons.push_back({std::to_string(n) + " devices (" + std::to_string(bytes.size()) + " bytes)",
                                     std::move(bare), std::move(overview), n == 1000 ? kMaxRatio : 0});
    }
    return bench::run(setup, argc, argv);
}
