#pragma once
// A small topology answer with one node of every kind the model tells apart, for the model and service tests.
//
// Walk order (keys): HGW lan wl0 phone ext1 uuid:abc wl9 tablet sleeper wl1 tv eth1 ext2 nas stb ext3 booster
// desk vpn nameless lanX wl7 fakeap stranger guest wlg visitor
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/KSTopologyNode.h"
#include "platform/foundation/JSON.h"
#include "requests/common/KSRequestTopology.h"

namespace kestrune::testing {

inline const char* kTopologyFixture = R"({"status": [
{"Key": "HGW", "Name": "Box", "Active": true, "Tags": "hgw", "Children": [
  {"Key": "lan", "Name": "lan", "Active": true, "Tags": "interface bridge lan",
   "IPv4Address": [{"Address": "192.168.1.1", "Status": "reachable"}], "Children": [
    {"Key": "wl0", "Name": "wl0", "Active": true, "Tags": "interface vap wifi", "OperatingFrequencyBand": "2.4GHz",
     "Channel": 6, "Children": [
      {"Key": "phone", "Name": "Phone", "Active": true, "Tags": "edev ipv4", "InterfaceName": "wl0",
       "SignalStrength": -55, "IPv4Address": [{"Address": "192.168.1.20", "Status": "reachable"}]},
      {"Key": "ext1", "Name": "Living room", "Active": true, "Tags": "edev ipv4 ssw", "InterfaceName": "wl0",
       "SignalStrength": -85, "IPv4Address": [{"Address": "192.168.1.40", "Status": "reachable"}],
       "SSW": {"SoftwareVersion": "3.4.2", "State": "Synced", "LED": [{"Brightness": 60}]}, "Children": [
        {"Key": "uuid:abc", "Active": true, "Tags": "uuid"},
        {"Key": "wl9", "Name": "wl9", "Active": true, "Tags": "interface vap", "OperatingFrequencyBand": "5GHz",
         "Channel": 100, "Children": [
          {"Key": "tablet", "Name": "Tablet", "Active": true, "Tags": "edev ipv4", "InterfaceName": "ETH2",
           "IPv4Address": [{"Address": "192.168.1.21", "Status": "reachable"}]}]}]},
      {"Key": "sleeper", "Name": "Sleeper", "Active": false, "Tags": "edev ipv4", "InterfaceName": "wl0",
       "IPv4Address": [{"Address": "192.168.1.23", "Status": "reachable"}]}]},
    {"Key": "wl1", "Name": "wl1", "Active": false, "Tags": "interface vap", "OperatingFrequencyBand": "5GHz",
     "Channel": 36, "Children": [
      {"Key": "tv", "Name": "TV", "Active": true, "Tags": "edev ipv4", "InterfaceName": "wl1", "SignalStrength": -70,
       "IPv4Address": [{"Address": "192.168.1.20", "Status": "reachable"}]}]},
    {"Key": "eth1", "Name": "eth1", "Active": true, "Tags": "interface eth", "Children": [
      {"Key": "ext2", "Name": "Office", "Active": false, "Tags": "edev ipv4 ssw", "InterfaceName": "eth1",
       "SSW": {"State": "Paired"}},
      {"Key": "nas", "Name": "harbex-nas", "Active": true, "Tags": "edev ipv4", "InterfaceName": "eth1"},
      {"Key": "stb", "Name": "Set-top box", "Active": true, "Tags": "edev ipv4 ssw vidora", "InterfaceName": "eth1"},
      {"Key": "ext3", "Name": "Attic", "Active": false, "Tags": "ssw", "SSW": {"State": "Discovered"}},
      {"Key": "booster", "Name": "Booster", "Active": true, "Tags": "edev ipv4 ssw vidora netwwan",
       "InterfaceName": "eth1"},
      {"Key": "desk", "Name": "Desk", "Active": true, "Tags": "edev ipv4", "InterfaceName": "ETH2"}]},
    {"Key": "vpn", "Name": "Alice's VPN", "Active": true, "Tags": "edev vpnclient",
     "VPNClient": {"Username": "alice", "PublicIPAddress": "203.0.113.45"}},
    {"Key": "nameless", "Active": true, "Tags": "edev ipv4", "InterfaceName": "wl0",
     "IPv4Address": [{"Address": "192.168.1.77", "Status": "reachable"}]}]},
  {"Key": "lanX", "Name": "lanX", "Active": true, "Tags": "interface", "Children": [
    {"Key": "wl7", "Name": "wl7", "Active": true, "Tags": "interface myvapx", "OperatingFrequencyBand": "2.4GHz",
     "Children": [
      {"Key": "fakeap", "Name": "fakeap", "Active": true, "Tags": "interfaces vap"},
      {"Key": "stranger", "Name": "Stranger", "Active": true, "Tags": "edev ipv4", "InterfaceName": "wl7"}]}]},
  {"Key": "guest", "Name": "guest", "Active": true, "Tags": "interface guest",
   "DHCPv4ServerMinAddress": "192.168.144.100", "DHCPv4ServerMaxAddress": "192.168.144.200",
   "IPv4Address": [{"Address": "192.168.144.1", "Status": "reachable"}], "Children": [
    {"Key": "wlg", "Name": "wlg", "Active": true, "Tags": "interface vap guest", "OperatingFrequencyBand": "2.4GHz",
     "Channel": 6, "Children": [
      {"Key": "visitor", "Name": "Visitor", "Active": true, "Tags": "edev ipv4", "InterfaceName": "wlg",
       "SignalStrength": -69, "IPv4Address": [{"Address": "192.168.144.101", "Status": "reachable"}]}]}]}]}
]})";

/// A topology request that has "answered" `answer` (no network).
inline std::shared_ptr<KSRequestTopology> answeredTopology(const platform::JSON& answer) {
    auto request = std::make_shared<KSRequestTopology>(nullptr);
    request->processResponse(answer);
    return request;
}

inline std::shared_ptr<KSRequestTopology> fixtureTopology() {
    return answeredTopology(platform::JSON::parse(kTopologyFixture));
}

inline std::vector<std::string> keysOf(const KSTopologyNodeList& nodes) {
    std::vector<std::string> keys;
    for (const auto& node : nodes) keys.push_back(node ? node->key().value_or("(no key)") : "(null)");
    return keys;
}

}  // namespace kestrune::testing
