#include "flows/wifi_test/KSWTTipsViewModels.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Device.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

std::string nameOf(const std::shared_ptr<KSWTDeviceInfo>& info) { return info ? info->name() : std::string(); }

/// A missing parent counts as the gateway.
bool parentIsHarbex(const std::shared_ptr<KSWTDeviceInfo>& parent) {
    return !parent || parent->type() == KSWTDeviceTypeHarbex;
}

}  // namespace

std::string KSWTTipsViewModel::backButtonTitle() const { return text("txtBack"); }

// --- gateway status ---

std::string KSWTHarbexStatusViewModel::viewTitle() const { return text("wlanTestHarbexStatusVCTitle"); }

std::string KSWTHarbexStatusViewModel::listTitle() const { return text("wlanTestHarbexStatusListTitle"); }

std::vector<std::string> KSWTHarbexStatusViewModel::listItems() const {
    const bool pad = platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad;
    return {text("wlanTestHarbexStatusListItem1"), text("wlanTestHarbexStatusListItem2"),
            text(pad ? "wlanTestHarbexStatusListItem3tablet" : "wlanTestHarbexStatusListItem3phone")};
}

std::string KSWTHarbexStatusViewModel::actionTitle() const { return text("wlanTestHarbexStatusActionButtonTitle"); }

// --- Wi-Fi range ---

std::string KSWTWLANRangeViewModel::viewTitle() const { return text("wlanTestWLANRangeVCTitle"); }

std::string KSWTWLANRangeViewModel::tips() const {
    const bool ownDevice = deviceInfo && deviceInfo->type() == KSWTDeviceTypeUsersDevice;
    if (ownDevice) {
        if (parentIsHarbex(parentInfo)) return text("wlanTestWLANRangeCurrentConnectedToHarbex");
        return platform::formatLocalized(text("wlanTestWLANRangeCurrentConnectedToMeshel"), {nameOf(parentInfo)});
    }
    if (parentIsHarbex(parentInfo))
        return platform::formatLocalized(text("wlanTestWLANRangeMeshelConnectedToHarbex"), {nameOf(deviceInfo)});
    return platform::formatLocalized(text("wlanTestWLANRangeMeshelConnectedToMeshel"),
                                     {nameOf(deviceInfo), nameOf(parentInfo)});
}

std::string KSWTWLANRangeViewModel::actionTitle() const { return text("wlanTestWLANRangeActionButtonTitle"); }

std::string KSWTWLANRangeViewModel::discoverMeshelURLString() const { return text("wlanTestWLANRangeDiscoverLink"); }

// --- gateway positioning ---

std::string KSWTHarbexPositioningViewModel::viewTitle() const { return text("wlanTestHarbexPositioningVCTitle"); }

std::string KSWTHarbexPositioningViewModel::listTitle() const { return text("wlanTestHarbexPositioningListTitle"); }

std::vector<std::string> KSWTHarbexPositioningViewModel::listItems() const {
    return {text("wlanTestHarbexPositioningListItem1"), text("wlanTestHarbexPositioningListItem2"),
            text("wlanTestHarbexPositioningListItem3"), text("wlanTestHarbexPositioningListItem4")};
}

std::string KSWTHarbexPositioningViewModel::footerTitle() const {
    if (deviceInfo && deviceInfo->type() == KSWTDeviceTypeUsersDevice)
        return text("wlanTestHarbexPositioningForCurrentDevice");
    return platform::formatLocalized(text("wlanTestHarbexPositioningForMeshel"), {nameOf(deviceInfo)});
}

// --- extender positioning ---

std::string KSWTMeshelPositioningViewModel::viewTitle() const { return text("wlanTestMeshelPositioningVCTitle"); }

std::string KSWTMeshelPositioningViewModel::listTitle() const {
    return platform::formatLocalized(text("wlanTestMeshelPositioningListTitle"), {nameOf(deviceInfo)});
}

std::vector<std::string> KSWTMeshelPositioningViewModel::listItems() const {
    return {text("wlanTestMeshelPositioningListItem1"), text("wlanTestMeshelPositioningListItem2"),
            text("wlanTestMeshelPositioningListItem3"), text("wlanTestMeshelPositioningListItem4"),
            text("wlanTestMeshelPositioningListItem5")};
}

std::string KSWTMeshelPositioningViewModel::footerTitle() const {
    if (parentIsHarbex(parentInfo))
        return platform::formatLocalized(text("wlanTestMeshelPositioningForParentHarbex"), {nameOf(deviceInfo)});
    return platform::formatLocalized(text("wlanTestMeshelPositioningForParentMeshel"),
                                     {nameOf(deviceInfo), nameOf(parentInfo)});
}

// --- cable connection ---

std::string KSWTCableConnectionViewModel::viewTitle() const { return text("wlanTestCableConnectionVCTitle"); }

std::string KSWTCableConnectionViewModel::descriptionTitle() const {
    if (parentIsHarbex(parentInfo))
        return platform::formatLocalized(text("wlanTestCableConnectionTipsForParentHarbex"), {nameOf(deviceInfo)});
    return platform::formatLocalized(text("wlanTestCableConnectionTipsForParentMeshel"),
                                     {nameOf(deviceInfo), nameOf(parentInfo)});
}

}  // namespace kestrune
