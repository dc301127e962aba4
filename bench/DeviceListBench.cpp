// Building the device list for homes of 10, 100 and 1,000 devices: the topology overview, the device list
// overview and the list's table model (both groupings), as the list model does at each refresh. Prints the time
// per device and exits non-zero when the time per device at 1,000 devices passes twice the one at 100: the cost
// must grow linearly with the home, not quadratically.
#include <algorithm>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "client/KSServicesProvider.h"
#include "flows/device_list/KSDeviceListViewModel.h"
#include "model/KSTopologyOverview.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "requests/common/KSRequestTopology.h"

using namespace kestrune;

namespace {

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

// Seconds per device of one build (topology overview, device list model with its overview and table, the other
// grouping's table), the best of `rounds`.
double secondsPerDevice(int devices, int rounds, const std::shared_ptr<KSServicesProvider>& services) {
    const platform::JSON answer = makeHome(devices);
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
        auto request = std::make_shared<KSRequestTopology>(nullptr);
        const auto start = std::chrono::steady_clock::now();
        request->processResponse(answer);
        auto topology = std::make_shared<KSTopologyOverview>(request);
        auto model = KSDeviceListViewModel::make(topology, KSUSBDeviceList{}, KSHandsetInformationList{},
                                                 KSDeviceListApplicationSwitchResultOn, services);
        model->setGroupingType(model->groupingType() == KSDeviceListViewGroupingConnectionType
                                   ? KSDeviceListViewGroupingNetworkDevice
                                   : KSDeviceListViewGroupingConnectionType);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (model->numberOfSections() == 0) std::fprintf(stderr, "empty table\n");
        best = std::min(best, seconds / devices);
    }
    return best;
}

}  // namespace

int main() {
    platform::TaskEnvironment env;
    const auto defaults = std::filesystem::temp_directory_path() / ("kestrune-devicelist-bench-" + std::to_string(::getpid()) + ".json");
    platform::UserDefaults::setStandardFilePath(defaults.string());
    auto services = std::make_shared<KSServicesProvider>();
    services->gatewayConnector()->storeGatewayType(1);
    double perDevice[3] = {};
    const int sizes[3] = {10, 100, 1000};
    const int rounds[3] = {200, 40, 8};
    for (int i = 0; i < 3; ++i) {
        perDevice[i] = secondsPerDevice(sizes[i], rounds[i], services);
        std::printf("device list of %5d devices: %8.2f us per device\n", sizes[i], perDevice[i] * 1e6);
    }
    const double ratio = perDevice[2] / perDevice[1];
    std::printf("time per device, 1000 vs 100: %.2f (limit 2.00)\n", ratio);
    platform::UserDefaults::setStandardFilePath("");
    std::filesystem::remove(defaults);
    return ratio <= 2.0 ? 0 : 1;
}
