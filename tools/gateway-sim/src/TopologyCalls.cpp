/*
 * Registers the topology handler on the router; it checks both parameters for exact values, then
 * answers with a list holding the home's current tree, or an empty list when that tree is null.
 */
#include "TopologyCalls.h"

namespace gatewaysim {

void TopologyCalls::install(CallRouter& services, HomeState& home) {
    // The home is captured by reference, so it must outlive the router.
    services.add("Devices.Device.HGW:topology", [&home](const GatewayCall& call) {
        const auto& p = call.parameters;
        const auto expression = p.find("expression");
        const auto traverse = p.find("traverse");
        // A missing parameter or any other value, including a different letter case, gets the
        // error answer.
        if (expression == p.end() || *expression != "guest or lan" || traverse == p.end() || *traverse != "down") {
            return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter",
                                        "expected expression \"guest or lan\" and traverse \"down\"");
        }
        auto root = home.topology();
        auto list = nlohmann::json::array();
        if (!root.is_null()) list.push_back(std::move(root));
        return GatewayAnswer::ok(std::move(list));
    });
}

}  // namespace gatewaysim
