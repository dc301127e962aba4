// libFuzzer target: feeds arbitrary bytes as the gateway's answer to every request class of the catalogue in
// turn, then reads every result and query. The bytes are parsed as the pipeline parses an answer; bytes that
// are not a JSON object are also handed over as the text of "status" (the operator platform's inner answer).
// Nothing may crash, leak or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/JSON.h"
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
#include "services/KSHandsetInformation.h"
#include "services/KSHandsetsDiscoverer.h"
#include "support/KSLogger.h"

using namespace kestrune;

namespace {

// Formats every log line (a logger is listening), so the log paths run too.
struct NullLogger : KSClientLogger {
    void ks_logDebug(const std::string&) override {}
    void ks_logInfo(const std::string&) override {}
    void ks_logError(const std::string&) override {}
};

void readEverything(const platform::JSON& answer) {
    const std::shared_ptr<KSGatewayConnector> none;
    std::vector<std::shared_ptr<KSRequest>> all;
    auto handsets = std::make_shared<KSRequestListHandsets>(none);
    auto trunks = std::make_shared<KSRequestListTrunks>(none);
    auto dect = std::make_shared<KSRequestDectBaseState>(none);
    auto wlan = std::make_shared<KSRequestGetWLANConfig>(none);
    auto usb = std::make_shared<KSRequestDevicesUSB>(none);
    all = {std::make_shared<KSRequestApplicationSwitch>(none),
           std::make_shared<KSRequestWANStatus>(none),
           std::make_shared<KSRequestSetName>(none, "k", "n"),
           std::make_shared<KSRequestSetDeviceType>(none, "k", "tv"),
           std::make_shared<KSRequestDeviceInfo>(none),
           std::make_shared<KSRequestDeviceList>(none),
           std::make_shared<KSRequestDeviceDetailsUUID>(none, "u"),
           std::make_shared<KSRequestWakeOnLan>(none, "k"),
           std::make_shared<KSRequestGetWANSpeed>(none),
           std::make_shared<KSRequestNetworkLogs>(none),
           std::make_shared<KSRequestReadLogs>(none),
           std::make_shared<KSRequestNextLogs>(none, platform::JSON::array({1, 2, "3"})),
           dect,
           handsets,
           trunks,
           std::make_shared<KSRequestListGroups>(none),
           wlan,
           std::make_shared<KSRequestSetWLANConfig>(none, std::make_shared<KSRequestSetWLANConfigTaskToggle24ghzRadio>(true)),
           std::make_shared<KSRequestSetCombinedWLAN>(none, true),
           std::make_shared<KSRequestGetWPS>(none),
           std::make_shared<KSRequestSetWPS>(none, true),
           std::make_shared<KSRequestUnpairMeshel>(none, "k"),
           std::make_shared<KSRequestSetMeshelBrightness>(none, "k", 10),
           std::make_shared<KSRequestGetHarbexLEDStatus>(none),
           std::make_shared<KSRequestSetHarbexLEDStatus>(none, true),
           std::make_shared<KSRequestSAHPairing>(none),
           std::make_shared<KSRequestHXPresence>(none),
           std::make_shared<KSRequestWWANMode>(none),
           std::make_shared<KSRequestMultipathTCP>(none),
           std::make_shared<KSRequestNetWWANDeviceInfo>(none),
           usb,
           std::make_shared<KSRequestUnmountUSB>(none, "id"),
           std::make_shared<KSRequestVPNGetConfig>(none),
           std::make_shared<KSRequestVPNGetDevice>(none)};
    for (auto& request : all) request->processResponse(answer);

    for (const auto& handset : handsets->allActiveHandsets()) {
        (void)handset.description();
        (void)KSHandsetInformation::nameForHandset(handset);
    }
    (void)trunks->directoryNumberForLine("SIP-Trunk1-Line1");
    (void)KSHandsetsDiscovererOperation::composeListWithHandsetsRequest(*handsets, *trunks, *dect);
    (void)wlan->configurationsMatch();
    (void)wlan->configurationFor5ghzWLAN();
    if (auto devices = usb->usbDevices()) {
        for (const auto& device : *devices) {
            (void)device.description();
            (void)device.usedSpaceKB();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto logger = [] {
        auto l = std::make_shared<NullLogger>();
        KSLogger::sharedInstance()->setClientLogger(l);
        return l;
    }();
    (void)logger;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // As the pipeline does: only an object reaches processResponse.
    if (auto answer = platform::JSONSerialization::JSONDictionaryWithData(bytes)) readEverything(*answer);
    // The same bytes as the operator platform's "status" text.
    platform::JSON wrapped = platform::JSON::object();
    wrapped["status"] = platform::JSON(bytes);
    if (platform::JSONSerialization::isValidJSONObject(wrapped)) readEverything(wrapped);
    return 0;
}
