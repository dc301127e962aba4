// Building the device list for homes of 10, 100 and 1,000 devices: the topology overview, the device list
// overview and the list's table model (both groupings), as the list model does at each refresh. This benchmark
// has no bare baseline: what it guards is growth. Its baseline is the same build at 100 devices, and its figure
// the time per device at 1,000 devices over the time per device at 100, measured in interleaved rounds
// (BenchRounds.h); it exits non-zero when that passes 2: the cost must grow linearly with the home, not
// quadratically. The 10-device build is shown against the same baseline but not judged (a small home pays the
// fixed costs over few devices). The builds run on the measuring thread alone: they are timed by its CPU time.
//
// What is measured is the list, not the disk: changing the grouping stores it in the user defaults (a write and
// a synchronize, each of which would rewrite and sync a file), so the defaults here are the null device's, kept
// in memory for the run. A fixed cost per build would otherwise weigh more on 100 devices than on 1,000 and hide
// growth.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchRounds.h"
#include "client/KSServicesProvider.h"
#include "flows/device_list/KSDeviceListViewModel.h"
#include "model/KSTopologyOverview.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "requests/common/KSRequestTopology.h"

using namespace kestrune;

namespace {

constexpr double kMaxGrowth = 2.0;

// A home of `devices` end devices: two extenders, a third of the devices on the gateway's Wi-Fi, a third on its
// cable ports, a third below the first extender's access point, and every tenth one offline.
platform::JSON makeHome(int devices) {
    auto device = [](int i, const char* interface) {
        const std::string address = "10." + std::to_string(i / 65536) + "." + std::to_string((i / 256) % 256) + "." +
                                    std::to_string(i % 256);
        return platform::JSON{{"Key", "dev" + std::to_string(i)},
                              {"Name", "Device " + std::to_string(i)},
                              {"Active", i % 10 != 0},
                              {"Tags", "edev ipv4"},
                              {"InterfaceName", interface},
                              {"SignalStrength", -40 - (i % 50)},
                              {"IPv4Address", platform::JSON::array({{{"Address", address}, {"Status", "reachable"}}})}};
    };
    platform::JSON wifi = platform::JSON::array(), cable = platform::JSON::array(), below = platform::JSON::array();
    for (int i = 0; i < devices; ++i) {
        if (i % 3 == 0) wifi.push_back(device(i, "wl0"));
        else if (i % 3 == 1) cable.push_back(device(i, "eth1"));
        else below.push_back(device(i, "wl9"));
    }
    platform::JSON extender = {{"Key", "ext1"}, {"Name", "Meshel hall"}, {"Active", true}, {"Tags", "edev ipv4 ssw"},
                               {"InterfaceName", "wl0"}, {"SignalStrength", -50},
                               {"SSW", {{"State", "Synced"}}},
                               {"Children", platform::JSON::array({{{"Key", "wl9"}, {"Name", "wl9"}, {"Active", true},
                                                                    {"Tags", "interface vap"}, {"Children", below}}})}};
    wifi.push_back(extender);
    cable.push_back({{"Key", "ext2"}, {"Name", "Meshel attic"}, {"Active", false}, {"Tags", "edev ipv4 ssw"},
                     {"InterfaceName", "eth1"}, {"SSW", {{"State", "Paired"}}}});
    platform::JSON lan = {{"Key", "lan"}, {"Name", "lan"}, {"Active", true}, {"Tags", "interface bridge lan"},
                          {"Children", platform::JSON::array({
                                           {{"Key", "wl0"}, {"Name", "wl0"}, {"Active", true}, {"Tags", "interface vap wifi"},
                                            {"Children", wifi}},
                                           {{"Key", "eth1"}, {"Name", "eth1"}, {"Active", true}, {"Tags", "interface eth"},
                                            {"Children", cable}}})}};
    platform::JSON root = {{"Key", "HGW"}, {"Name", "Harbex"}, {"Active", true}, {"Tags", "hgw"},
                           {"Children", platform::JSON::array({lan})}};
    return platform::JSON{{"status", platform::JSON::array({root})}};
}

// One build (topology overview, device list model with its overview and table, the other grouping's table).
void build(const platform::JSON& answer, const std::shared_ptr<KSServicesProvider>& services) {
    auto request = std::make_shared<KSRequestTopology>(nullptr);
    request->processResponse(answer);
    auto topology = std::make_shared<KSTopologyOverview>(request);
    auto model = KSDeviceListViewModel::make(topology, KSUSBDeviceList{}, KSHandsetInformationList{},
                                             KSDeviceListApplicationSwitchResultOn, services);
    model->setGroupingType(model->groupingType() == KSDeviceListViewGroupingConnectionType
                               ? KSDeviceListViewGroupingNetworkDevice
                               : KSDeviceListViewGroupingConnectionType);
    if (model->numberOfSections() == 0) std::fprintf(stderr, "empty table\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Settings in memory only: nothing is read from or written to a file at the null device, not even the user's
    // own defaults file on the way there.
    ::setenv("KESTRUNE_DEFAULTS_FILE", "/dev/null", 1);
    platform::UserDefaults::setStandardFilePath("/dev/null");
    platform::TaskEnvironment env;
    auto services = std::make_shared<KSServicesProvider>();
    services->gatewayConnector()->storeGatewayType(1);
    const platform::JSON home10 = makeHome(10), home100 = makeHome(100), home1000 = makeHome(1000);
    bench::Setup setup;
    setup.title = "Device list build against the same build at 100 devices: growth (no bare baseline; settings in "
                  "memory)";
    setup.baselineName = "time per device at 100";
    setup.subjectName = "time per device at this size";
    setup.ratioName = "ratio (per device, this size / 100)";
    const bench::Side at100{[&] { build(home100, services); }, 100};
    setup.comparisons.push_back({"10 devices", at100, {[&] { build(home10, services); }, 10}, 0});
    setup.comparisons.push_back({"1000 devices", at100, {[&] { build(home1000, services); }, 1000}, kMaxGrowth});
    return bench::run(setup, argc, argv);
}
