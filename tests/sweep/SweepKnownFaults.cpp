#include "sweep/SweepKnownFaults.h"

namespace sweep {

const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> faults = {
        {"Harbex details left by the host's cancel while its WAN status read is slow: once in about eight full "
         "runs a WAN status read reached the gateway after the host was told (after the queued-call reordering "
         "of the teardown; not reproduced alone)",
         true,
         "request to the gateway after the host was told",
         {
             "DeviceList_DeviceListMyDevices_CancelAfter_Harbex_0_2s_Slow",
         }},
    };
    return faults;
}

const KnownFault* knownFaultOf(const std::string& caseName) {
    for (const auto& fault : knownFaults())
        for (const char* name : fault.cases)
            if (caseName == name) return &fault;
    return nullptr;
}

}  // namespace sweep
