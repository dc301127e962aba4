#include "sweep/SweepKnownFaults.h"

namespace sweep {

const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> faults = {
        {"extender setup landing: a back swipe abandoned while its list loads leaves the loader for good (its "
         "visibility flag stays set, so the next viewWillAppear asks nothing)",
         false,
         "KSMZSetupLandingViewController/KSActivityViewController",
         {
             "ExtenderSetup_MZTopologyNodesMeshelWiFiExtendersMeshelLivingRoom_SwipeCancelOnArrival_0_5s_Answering",
             "ExtenderSetup_MZTopologyNodesMeshelWiFiExtendersMeshelLivingRoom_SwipeCancelOnArrival_1s_Slow",
             "ExtenderSetup_MZTopologyNodesMeshelWiFiExtendersMeshelOffice_SwipeCancelOnArrival_0_5s_Answering",
             "ExtenderSetup_MZTopologyNodesMeshelWiFiExtendersMeshelOffice_SwipeCancelOnArrival_1s_Slow",
             "ExtenderSetup_MeshelSetupMeshelWiFiExtenders_SwipeCancelOnArrival_0_5s_Answering",
             "ExtenderSetup_MeshelSetupMeshelWiFiExtenders_SwipeCancelOnArrival_1s_Slow",
             "ExtenderSetup_ActivityMeshelWiFiExtenders_SwipeCancelOnArrival_0_5s_Answering",
             "ExtenderSetup_ActivityMeshelWiFiExtenders_SwipeCancelOnArrival_1s_Slow",
         }},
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
         }},
        {"teardown: closing the flow's requests cancels them one by one, so cancelling the one in flight lets the "
         "connector's queue start the next (the Harbex details' LED read after its WAN status read) before that "
         "one is cancelled: it reaches the gateway after the host was told",
         true,
         "request to the gateway after the host was told",
         {
             "DeviceList_DeviceListMyDevices_CancelAfter_Harbex_0s_Slow",
             "DeviceList_DeviceListMyDevices_CancelAfter_Harbex_0_2s_Slow",
             "DeviceList_DeviceListMyDevices_CancelAfter_Harbex_0_5s_Slow",
             "DeviceList_DeviceListMyDevices_CancelAfter_Harbex_0_2s_Failing",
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
