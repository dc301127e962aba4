#include "sweep/SweepKnownFaults.h"

namespace sweep {

const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> faults = {
        {"booster landing: a back swipe abandoned during its check leaves the spinner for good (the check pending "
         "in its 1.0 s wait, or its read, is dropped and nothing starts another)",
         false,
         "KSHXLandingViewController/KSActivityViewController",
         {
             "Booster_HXStatusTableSkyrelBooster_SwipeCancelOnArrival_0_5s_Answering",
             "Booster_HXStatusTableSkyrelBooster_SwipeCancelOnArrival_1s_Slow",
             "Booster_HXIntroSkyrelBooster_SwipeCancelOnArrival_0_5s_Answering",
             "Booster_HXIntroSkyrelBooster_SwipeCancelOnArrival_1s_Slow",
             "Booster_ActivitySkyrelBooster_SwipeCancelOnArrival_0_5s_Answering",
             "Booster_ActivitySkyrelBooster_SwipeCancelOnArrival_1s_Slow",
             "Booster_HXLandingErrorSkyrelBoosterNotConnectedToYourWi_SwipeCancelOnArrival_0_5s_Answering",
             "Booster_HXStatusTableSkyrelBooster_SwipeCancelOnArrival_0_5s_Failing",
             "Booster_HXIntroSkyrelBooster_SwipeCancelOnArrival_0_5s_Failing",
             "Booster_ActivitySkyrelBooster_SwipeCancelOnArrival_0_5s_Failing",
             "Booster_HXLandingErrorSkyrelBoosterNotConnectedToYourWi_SwipeCancelOnArrival_0_5s_Failing",
         }},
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
