#pragma once
// The gateway calls of the request catalogue beyond the topology and the event channel: device naming and
// typing, device details, wake on LAN, WAN status and speed, event logs, telephony (DECT base, handsets,
// trunks, groups), Wi-Fi configuration and WPS, extender unpairing and LED brightness, the gateway LED, the
// pairing state, the booster's WWAN calls, and the operator platform's storage and VPN services (whose
// "status" is itself a JSON text).
//
// Each call answers from the home's current document and writes its change back, so a later read sees it: a
// renamed or retyped node, an unpaired extender gone from the tree, a new Wi-Fi setting, WPS, combined view or
// LED switch, an extender's brightness, an unmounted storage device. Sections read (all optional; a missing
// one answers built-in defaults):
//   "device":   {"applicationSwitch": "ON"|"OFF", "wan": {"IPAddress", "LinkType"}, "wanSpeed": {...mibs},
//                "led": {"AutoSwitchOff"}, "pairing": {"Status"}, "deviceInfo": {...}, "eventLog": [...],
//                "cpuLog": [{"_meta":{"_uniqueid":n},...}], "uuidDetails": {"<uuid>": {"Manufacturer","ModelName"}}}
//   "handsets": {"dectEnabled": bool, "handsets": [...], "trunks": [...], "groups": [...]} (a bare list is the
//               handsets alone)
//   "wifi":     {"wlanvap": {"wl0": {...}, "wl1": {...}}, "wlanradio": {...}, "WPSEnable", "ConfigurationMode",
//                "behaviour": {"failReads": n, "failChanges": n, "ignoreChanges": n}}
//               A behaviour counter takes the next n Wi-Fi reads ("NeMo/Intf/lan:getMIBs", "NMC/Wifi:get") or changes
//               ("NeMo/Intf/lan:setWLANConfig", "NMC/Wifi:setWPSEnable", "NMC/Wifi:set"): a failed read answers the
//               gateway's error shape (status null), a failed change is refused ({"status":false,"errors":[..]}) and an
//               ignored change answers success but changes nothing. Failing counts are used up first.
//   "booster":  {"wwanMode": text, "mptcp": {"Enable","Status"}, "wwan": {...results}, "presenceFails": bool}
//               (changed over time by BoosterModel; the booster's presence is its node in "topology")
//   "storageDevices": [storage device objects with "id"]
//   "vpn":      {"config": {"enabled","username","password","presharedkey"}, "devices": [{"ipAddress"}]}
#include "CallRouter.h"
#include "HomeState.h"

namespace gatewaysim {

class CatalogueCalls {
public:
    static void install(CallRouter& services, CallRouter& objects, HomeState& home);
};

}  // namespace gatewaysim
