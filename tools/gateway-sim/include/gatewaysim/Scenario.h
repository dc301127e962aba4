#pragma once
// One simulated home: what the simulated gateway answers from. A scenario is a JSON file in
// tools/gateway-sim/scenarios/; a bare name such as "typical-home" resolves to <scenarios dir>/typical-home.json,
// anything with a slash or ending in ".json" is taken as a path.
//
//   gatewaysim::Scenario home = gatewaysim::loadScenario("typical-home");
//   home.credentials.username;      // what a login must send
//   home.topology["Key"];           // "HGW", the root of the topology tree
//   home.document["handsets"];      // sections that later calls read
//
// File format (one JSON object):
//   "gateway":     {"type": 0..3 (Orion, Zenith, Median, Petite), "model": text, "firmwareVersion": text}
//   "credentials": {"username": text, "password": text}               (required)
//   "phone":       the simulated phone: {"wifiAddress": its own Wi-Fi IPv4 address in this home (empty: not on
//                  the home Wi-Fi), "network": "wifi" or "cellular" (optional: where the phone is; the terminal
//                  host follows it), "name": the device's name, "idiom": "phone" or "tablet", "placement": where
//                  its node hangs (optional, see below)}
//   "topology":    the root node object of the topology answer (the gateway, "Key" "HGW"), children nested
//                  under "Children" exactly as the gateway sends them
//   "handsets", "storageDevices", "wifi", "booster", "events": sections for the telephony, storage, Wi-Fi
//                  configuration, booster and event channel calls; kept whole in `document`.
//   "faults":      optional list of faults the gateway shows from its start, each {"kind": a faultKindName,
//                  "match", "count" (default: every call), "statusCode", "delaySeconds", "includeLogin", "body"}
//
// Phone placement: {"parent": "HGW" or an extender's key, "link": "wifi" or "ethernet", "signalStrength": dBm
// (Wi-Fi only, default -50), "band": "2.4GHz" or "5GHz" (Wi-Fi only, default the parent's first access point)}.
// The node that holds the phone's address is taken out of the tree (or, without one, a new node named after the
// phone is made) and hung below the parent's access point (Wi-Fi), or its first Ethernet port (Ethernet; an
// extender without one takes the node directly), with the interface name and signal of its place. A parent that
// is not in the tree, or a place the parent does not have, fails the scenario.
//
// Traps: loadScenario throws std::runtime_error for a missing file, a folder, text that is no JSON (its reason says
// where it stops being JSON: "not JSON: line 1, column 9: ..."), JSON that is no object or missing credentials;
// every reason begins "scenario <path>: ". It does not check the tree's members (a broken-gateway scenario may
// carry a deliberately odd tree).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gatewaysim/Fault.h"

namespace gatewaysim {

struct Credentials {
    std::string username;
    std::string password;
};

struct Scenario {
    /// The file's name without ".json" ("typical-home").
    std::string name;
    /// The file it was read from.
    std::string path;
    /// Gateway type as the library counts it: 0 Orion, 1 Zenith, 2 Median, 3 Petite.
    int gatewayType = 1;
    std::string gatewayModel;
    std::string firmwareVersion;
    Credentials credentials;
    /// The phone's own Wi-Fi IPv4 address in this home; empty when the phone is not on the home Wi-Fi.
    std::string phoneWifiAddress;
    /// "wifi", "cellular", or empty when the scenario does not say where the phone is.
    std::string phoneNetwork;
    /// Faults injected when the gateway starts.
    std::vector<Fault> faults;
    /// The simulated phone's device name and interface idiom ("phone" or "tablet"); empty when not given.
    std::string phoneName;
    std::string phoneIdiom;
    /// The root node of the topology tree; null when the scenario has none (the topology call then answers an
    /// empty list).
    nlohmann::json topology;
    /// The whole file, for the sections that later calls read.
    nlohmann::json document;
};

/// The file a scenario name or path stands for (no check that it exists).
std::string scenarioPath(const std::string& nameOrPath);

/// Reads a scenario by bare name (from the scenarios directory) or by path. Throws std::runtime_error; a bare
/// name that is no built-in scenario is refused with the built-in names.
Scenario loadScenario(const std::string& nameOrPath);

/// The names of the scenarios in the scenarios directory, sorted ("away-from-home", ..., "typical-home").
std::vector<std::string> builtInScenarioNames();
/// Why `nameOrPath` names no scenario: a bare name that is not built in gives "no such scenario (the built-in
/// scenarios: ...; or a scenario file's path)"; a built-in name or a path gives nothing (a path is read when the
/// scenario is loaded).
std::optional<std::string> unknownScenarioProblem(const std::string& nameOrPath);

/// Parses a scenario from JSON text already read; `name` and `path` are stored as given. Throws std::runtime_error.
Scenario parseScenario(const std::string& text, const std::string& name, const std::string& path = {});

}  // namespace gatewaysim
