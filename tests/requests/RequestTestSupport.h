#pragma once
// What the request catalogue tests share: every request header, and a fixture running requests against the
// simulated gateway (typical home) on the mock clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gateway/GatewayTestSupport.h"
#include "requests/booster/KSRequestHXPresence.h"
#include "requests/booster/KSRequestMultipathTCP.h"
#include "requests/booster/KSRequestNetWWANDeviceInfo.h"
#include "requests/booster/KSRequestWWANMode.h"
#include "requests/common/KSRequestApplicationSwitch.h"
#include "requests/common/KSRequestDeviceDetailsUUID.h"
#include "requests/common/KSRequestDeviceInfo.h"
#include "requests/common/KSRequestDeviceList.h"
#include "requests/common/KSRequestGetWANSpeed.h"
#include "requests/common/KSRequestNetworkLogs.h"
#include "requests/common/KSRequestNextLogs.h"
#include "requests/common/KSRequestReadLogs.h"
#include "requests/common/KSRequestSetDeviceType.h"
#include "requests/common/KSRequestSetName.h"
#include "requests/common/KSRequestWANStatus.h"
#include "requests/common/KSRequestWakeOnLan.h"
#include "requests/led/KSRequestGetHarbexLEDStatus.h"
#include "requests/led/KSRequestSAHPairing.h"
#include "requests/led/KSRequestSetHarbexLEDStatus.h"
#include "requests/meshel/KSRequestGetWLANConfig.h"
#include "requests/meshel/KSRequestGetWPS.h"
#include "requests/meshel/KSRequestSetCombinedWLAN.h"
#include "requests/meshel/KSRequestSetMeshelBrightness.h"
#include "requests/meshel/KSRequestSetWLANConfig.h"
#include "requests/meshel/KSRequestSetWPS.h"
#include "requests/meshel/KSRequestUnpairMeshel.h"
#include "requests/platform/KSRequestVPNGetConfig.h"
#include "requests/platform/KSRequestVPNGetDevice.h"
#include "requests/telephony/KSRequestDectBaseState.h"
#include "requests/telephony/KSRequestListGroups.h"
#include "requests/telephony/KSRequestListHandsets.h"
#include "requests/telephony/KSRequestListTrunks.h"
#include "requests/usb/KSRequestDevicesUSB.h"
#include "requests/usb/KSRequestUnmountUSB.h"

namespace kestrune::testing {

using Connector = std::shared_ptr<KSGatewayConnector>;
using MakeRequest = std::function<std::shared_ptr<KSRequest>(const Connector&)>;

template <typename T>
T& as(KSRequest& request) {
    return dynamic_cast<T&>(request);
}

inline platform::JSON J(const char* text) { return platform::JSON::parse(text); }

inline constexpr const char* kStorageService = "com.veltrona.orbisk/ws/nas/devices.com.veltrona.orbisk.nas.devices";
inline constexpr const char* kVPNService = "com.veltrona.orbisk/ws/vpn.com.veltrona.orbisk.vpn";

}  // namespace kestrune::testing
