/*
 * Fills a device row from a list item: the title, the icon and its opacity, the subtitle, the
 * disclosure and selection style, and the image in the signal slot. configureCell picks the icon
 * through deviceImageForItem and its opacity through deviceImageViewAlphaForItem. The signal image
 * comes from imageForWLANSignalQuality or a fixed warning image. The only stored state is the
 * services provider, which is needed just for the cached icons of some device types.
 */
#include "flows/device_list/KSConnectedDeviceTableViewCellConfigurator.h"

#include "flows/device_list/KSConnectedDeviceTableViewCell.h"
#include "services/KSDeviceIconsCache.h"
#include "ui/KSImage.h"

namespace kestrune {

void KSConnectedDeviceTableViewCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                               const std::shared_ptr<KSDeviceListItem>& item) const {
    auto deviceCell = std::dynamic_pointer_cast<KSConnectedDeviceTableViewCell>(cell);
    // Nothing happens when the cell is of another class or the item is null; the cell then keeps
    // whatever it showed before.
    if (!deviceCell || !item) return;
    deviceCell->attachContentView();
    if (auto title = deviceCell->deviceTitleLabel()) title->setText(item->title());
    if (auto icon = deviceCell->deviceIconImageView()) {
        // Opacity is set before the image. For example, an inactive gateway gets 0.5 while an
        // inactive handset stays at 1.0.
        icon->setAlpha(deviceImageViewAlphaForItem(*item));
        icon->setImage(deviceImageForItem(*item));
    }
    // This one flag drives three settings: the custom disclosure image, the system disclosure
    // indicator and whether the row highlights when tapped.
    const bool details = item->isDetailsAvailable();
    if (auto accessory = deviceCell->deviceAccessoryImageView()) accessory->setHidden(!details);
    deviceCell->setAccessoryType(details ? platform::TableViewCellAccessoryType::DisclosureIndicator
                                         : platform::TableViewCellAccessoryType::None);
    deviceCell->setSelectionStyle(details ? platform::TableViewCellSelectionStyle::Default
                                          : platform::TableViewCellSelectionStyle::None);
    if (auto subtitle = deviceCell->deviceSubtitleLabel()) {
        subtitle->setText(item->subtitle());
        // The subtitle is hidden both when the item has none and when it is an empty string, so
        // only non-empty text becomes visible.
        subtitle->setHidden(!item->subtitle() || item->subtitle()->empty());
    }
    if (auto signal = deviceCell->wirelessSignalStrengthImageView()) {
        // The branches are checked in order. An inactive item never shows a signal image. An
        // active extender whose topology node is only discovered shows the warning even over WLAN.
        // Otherwise only a WLAN connection shows a strength image.
        if (!item->isActiveDevice()) {
            signal->setHidden(true);
        } else if (item->deviceType() == KSDeviceListItemDeviceTypeExtender && item->topologyNode() &&
                   item->topologyNode()->pairingState() == KSTopologyNodePairingStateDiscovered) {
            signal->setHidden(false);
            signal->setImage(KSImage::imageNamed("exclamationOrange"));
        } else if (item->connectionType() == KSDeviceListItemConnectionTypeWLAN) {
            signal->setHidden(false);
            signal->setImage(imageForWLANSignalQuality(item->signalQuality()));
        } else {
            signal->setHidden(true);
        }
    }
}

std::shared_ptr<platform::Image> KSConnectedDeviceTableViewCellConfigurator::deviceImageForItem(
    const KSDeviceListItem& item) const {
    switch (item.deviceType()) {
        case KSDeviceListItemDeviceTypeOther:
        case KSDeviceListItemDeviceTypeExtender:
        case KSDeviceListItemDeviceTypeSetTopBox:
            // These types take their icon from the services' icons cache, keyed by the item's icon
            // type; without a services provider they get no image.
            return services ? services->deviceIconsCache()->iconForDeviceType(item.iconDeviceType()) : nullptr;
        case KSDeviceListItemDeviceTypeGateway:
            return KSImage::imageNamed("harbexOrion");
        case KSDeviceListItemDeviceTypeBooster:
            return KSImage::imageNamed("skyrel");
        case KSDeviceListItemDeviceTypeUSBDevice: {
            const auto& device = item.usbDevice();
            // A missing USB device counts as unsupported and not an SD card, so it gets the
            // unsupported USB image.
            const bool sdCard = device && device->type() == KSUSBDeviceTypeSDCard;
            if (device && device->supported()) return KSImage::imageNamed(sdCard ? "sdCard" : "usb");
            return KSImage::imageNamed(sdCard ? "unsupportedSdCard" : "unsupportedUsb");
        }
        case KSDeviceListItemDeviceTypeHandset: {
            const auto& handset = item.handsetInformation();
            // A missing handset record falls back to the non-DECT image.
            const bool dect = handset && handset->handsetEndpointType() == KSHandsetEndpointTypeDECT;
            return KSImage::imageNamed(dect ? "phoneDECT" : "phoneNonDECT");
        }
        case KSDeviceListItemDeviceTypeVPNClient:
            return KSImage::imageNamed("vpn");
        // Any other device type gets no icon.
        default:
            return nullptr;
    }
}

double KSConnectedDeviceTableViewCellConfigurator::deviceImageViewAlphaForItem(const KSDeviceListItem& item) {
    // Active items are always fully opaque; only inactive items of the five network-device types
    // below are dimmed.
    if (item.isActiveDevice()) return 1.0;
    switch (item.deviceType()) {
        case KSDeviceListItemDeviceTypeOther:
        case KSDeviceListItemDeviceTypeGateway:
        case KSDeviceListItemDeviceTypeExtender:
        case KSDeviceListItemDeviceTypeBooster:
        case KSDeviceListItemDeviceTypeSetTopBox:
            return 0.5;
        default:
            return 1.0;
    }
}

std::shared_ptr<platform::Image> KSConnectedDeviceTableViewCellConfigurator::imageForWLANSignalQuality(
    std::uint64_t signalQuality) {
    // Maps the quality value to an image name with no arithmetic: 1 gives level 3, 2 gives level
    // 2, 3 gives level 1, and both 0 and 4 give level 0. Any other value returns null, and the
    // visible signal view is then given no image.
    switch (signalQuality) {
        case 0:
        case 4:
            return KSImage::imageNamed("wlanStrengthLevel0");
        case 1:
            return KSImage::imageNamed("wlanStrengthLevel3");
        case 2:
            return KSImage::imageNamed("wlanStrengthLevel2");
        case 3:
            return KSImage::imageNamed("wlanStrengthLevel1");
        default:
            return nullptr;
    }
}

}  // namespace kestrune
