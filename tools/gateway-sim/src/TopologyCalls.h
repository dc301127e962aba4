#pragma once
// The topology call: service "Devices.Device.HGW", method "topology", parameters
// {"expression":"guest or lan","traverse":"down"}; answered {"status":[<root node>]} from the home's current
// tree (an empty list when the scenario has none). Other parameters get the gateway's error answer.
#include "CallRouter.h"
#include "HomeState.h"

namespace gatewaysim {

class TopologyCalls {
public:
    static void install(CallRouter& services, HomeState& home);
};

}  // namespace gatewaysim
