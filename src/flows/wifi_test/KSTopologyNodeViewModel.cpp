#include "flows/wifi_test/KSTopologyNodeViewModel.h"

#include "client/KSServicesProvider.h"
#include "platform/ui/Device.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

std::shared_ptr<KSTopologyNodeViewModel> KSTopologyNodeViewModel::makeInstanceWithTopologyNode(
    const std::shared_ptr<KSTopologyNode>& node, const std::shared_ptr<KSTopologyNode>& childNode,
    const std::optional<std::string>& harbexType) {
    auto row = std::make_shared<KSTopologyNodeViewModel>();
    if (!node) return row;
    const auto deviceType = node->deviceType();
    const auto linkType = node->linkType();
    row->name = node->name().value_or("");
    if (childNode) {
        row->iconName = deviceIconNameByType(deviceType).value_or("");
        if (deviceType == KSTopologyNodeDeviceTypeHarbex) {
            row->typeDescription = harbexType.value_or("");
            row->connectionToParentImageName = std::nullopt;
            row->position = KSTopologyNodePositionHarbex;
        } else {
            row->typeDescription = deviceTypeStringByType(deviceType).value_or("");
            row->connectionToParentImageName = linkImageNameForLinkType(linkType, true);
            row->position = KSTopologyNodePositionOther;
        }
        row->connectionToChildImageName = linkImageNameForLinkType(childNode->linkType(), false);
        row->isUsersDevice = false;
    } else {
        row->typeDescription = deviceTypeStringOfUsersDevice().value_or("");
        row->iconName = deviceIconNameOfUsersDevice();
        row->position = KSTopologyNodePositionUsersDevice;
        row->connectionToParentImageName = linkImageNameForLinkType(linkType, true);
        row->connectionToChildImageName = std::nullopt;
        row->isUsersDevice = true;
    }
    row->isWirelessConnection = linkType == KSTopologyNodeLinkTypeWLAN;
    const auto quality = normalizedSignalQualityFrom(node->wlanTestSignalQuality());
    row->wirelessSignalStrengthImageName = signalStrengthImageNameForSignalQuality(quality);
    if (deviceType == KSTopologyNodeDeviceTypeHarbex || linkType == KSTopologyNodeLinkTypeEthernet) {
        row->isPoorConnection = false;
    } else {
        row->isPoorConnection = isSignalQualityPoorForSignalQuality(quality);
    }
    row->topologyNode = node;
    return row;
}

std::shared_ptr<KSTopologyNodeViewModel> KSTopologyNodeViewModel::makeInstanceForNotConnectedDevice() {
    auto row = std::make_shared<KSTopologyNodeViewModel>();
    row->name = KSServicesProvider::currentDeviceName();
    row->typeDescription = deviceTypeStringOfUsersDevice().value_or("");
    row->iconName = deviceIconNameOfUsersDevice();
    row->position = KSTopologyNodePositionNotConnectedDevice;
    row->isWirelessConnection = true;
    row->wirelessSignalStrengthImageName = signalStrengthImageNameForSignalQuality(0);
    row->isPoorConnection = true;
    row->isUsersDevice = true;
    return row;
}

std::int64_t KSTopologyNodeViewModel::normalizedSignalQualityFrom(std::int64_t signalQuality) {
    return signalQuality == 0 ? 1 : signalQuality;
}

std::optional<std::string> KSTopologyNodeViewModel::signalStrengthImageNameForSignalQuality(std::int64_t signalQuality) {
    switch (signalQuality) {
        case 1: return std::string("wlanStrengthLevel3");
        case 2: return std::string("wlanStrengthLevel2");
        case 3: return std::string("wlanStrengthLevel1");
        default: return std::string("wlanStrengthLevel0");
    }
}

bool KSTopologyNodeViewModel::isSignalQualityPoorForSignalQuality(std::int64_t signalQuality) {
    return signalQuality != 1 && signalQuality != 2;
}

std::optional<std::string> KSTopologyNodeViewModel::deviceTypeStringByType(std::uint64_t deviceType) {
    switch (deviceType) {
        case KSTopologyNodeDeviceTypeHarbex: return text("wlanTestHarbex");
        case KSTopologyNodeDeviceTypeMeshel: return text("wlanTestMeshel");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSTopologyNodeViewModel::deviceIconNameByType(std::uint64_t deviceType) {
    switch (deviceType) {
        case KSTopologyNodeDeviceTypeHarbex: return std::string("harbexOrion");
        case KSTopologyNodeDeviceTypeMeshel: return std::string("meshel");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSTopologyNodeViewModel::deviceTypeStringOfUsersDevice() {
    switch (platform::Device::current().userInterfaceIdiom()) {
        case platform::UserInterfaceIdiom::Pad: return text("wlanTestYourTabletPlaceholder");
        case platform::UserInterfaceIdiom::Phone: return text("wlanTestYourSmartphonePlaceholder");
        default: return std::nullopt;
    }
}

std::string KSTopologyNodeViewModel::deviceIconNameOfUsersDevice() {
    return platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? "tablet"
                                                                                                 : "smartphone";
}

std::optional<std::string> KSTopologyNodeViewModel::linkImageNameForLinkType(std::uint64_t linkType, bool isTopLink) {
    switch (linkType) {
        case KSTopologyNodeLinkTypeEthernet: return std::string("ethernetConnectionLine");
        case KSTopologyNodeLinkTypeWLAN:
            return std::string(isTopLink ? "wlanConnectionTopLine" : "wlanConnectionBottomLine");
        default: return std::nullopt;
    }
}

// --- DeviceInfo ---

std::uint64_t KSTopologyNodeViewModel::deviceInfoTypeFromTopologyNodeDeviceType(std::uint64_t deviceType) {
    switch (deviceType) {
        case KSTopologyNodeDeviceTypeHarbex: return KSWTDeviceTypeHarbex;
        case KSTopologyNodeDeviceTypeMeshel: return KSWTDeviceTypeMeshel;
        default: return KSWTDeviceTypeNone;
    }
}

std::uint64_t KSTopologyNodeViewModel::deviceInfoTypeFromTopologyNodeViewModel(const KSTopologyNodeViewModel& viewModel) {
    if (viewModel.isUsersDevice) return KSWTDeviceTypeUsersDevice;
    if (!viewModel.topologyNode) return KSWTDeviceTypeNone;
    return deviceInfoTypeFromTopologyNodeDeviceType(viewModel.topologyNode->deviceType());
}

std::shared_ptr<KSWTDeviceInfo> KSTopologyNodeViewModel::makeDeviceInfo() const {
    const auto type = deviceInfoTypeFromTopologyNodeViewModel(*this);
    if (type == KSWTDeviceTypeNone) return nullptr;
    return std::make_shared<KSWTDeviceInfo>(name, type);
}

std::shared_ptr<KSWTDeviceInfo> KSTopologyNodeViewModel::makeParentDeviceInfo() const {
    if (!topologyNode || topologyNode->wlanTestSignalQuality() == 0) return nullptr;
    const auto parents = topologyNode->parentNodes();
    if (parents.empty() || !parents.back()) return nullptr;
    const auto& parent = parents.back();
    return std::make_shared<KSWTDeviceInfo>(parent->name().value_or(""),
                                            deviceInfoTypeFromTopologyNodeDeviceType(parent->deviceType()));
}

}  // namespace kestrune
