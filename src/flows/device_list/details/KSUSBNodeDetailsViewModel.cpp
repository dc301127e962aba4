/*
 * Builds the static details table of one storage device from the device value it was given, with
 * no requests. Section 0 holds the unsupported-device card, which is handed on to
 * KSUSBDeviceUnsupportedCardSectionModel. Section 1 holds name, type and, for supported devices
 * only, storage. Every table callback first maps the index path to a cell id through tableModel,
 * then picks the cell kind, its contents, the header and the copy text from that id.
 */
#include "flows/device_list/details/KSUSBNodeDetailsViewModel.h"

#include "flows/device_list/details/KSDLDeviceInformationTableViewCell.h"
#include "flows/device_list/details/KSDeviceDetailsCells.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
// Every visible text comes from the shared localized table by key.
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }
}

std::string KSUSBDeviceUnsupportedCardSectionModel::reuseIdentifierForIndex(std::int64_t) const {
    return KSConnectionStateCardTableViewCell::kReuseIdentifier;
}

void KSUSBDeviceUnsupportedCardSectionModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                       std::int64_t) const {
    KSConnectionStateCardCellConfigurator::configureCell(cell, device_);
}

// The screen title is the device label, or an empty string when there is none. For example, an
// unsupported SD card gets card, name and type. A supported USB disk gets name, type and storage.
// An unsupported device of any other type gets only name and type.
KSUSBNodeDetailsViewModel::KSUSBNodeDetailsViewModel(KSUSBDevice device, std::string analyticsState)
    : KSStaticDetailsViewModel(device.label().value_or(""), std::move(analyticsState)), device_(device),
      card_(device) {
    const auto type = device_.type();
    // The card appears only for the two storage types; other unsupported kinds show no card and no
    // storage row.
    if ((type == KSUSBDeviceTypeUSBDisk || type == KSUSBDeviceTypeSDCard) && !device_.supported()) {
        tableModel.addCellId(KSUSBNodeDetailsCellIdCard, 0);
    }
    tableModel.addCellId(KSUSBNodeDetailsCellIdName, 1);
    tableModel.addCellId(KSUSBNodeDetailsCellIdType, 1);
    if (device_.supported()) tableModel.addCellId(KSUSBNodeDetailsCellIdStorage, 1);
}

std::string KSUSBNodeDetailsViewModel::typeText() const {
    switch (device_.type()) {
        case KSUSBDeviceTypeUSBDisk: return text("usbDisk");
        case KSUSBDeviceTypeSDCard: return text("sdCard");
        // Any type other than USB disk or SD card is shown with the unsupported message as its
        // type text.
        default: return text("deviceListUSBMessageUnsupported");
    }
}

std::string KSUSBNodeDetailsViewModel::reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) {
    switch (tableModel.cellIdForIndexPath(indexPath)) {
        case KSUSBNodeDetailsCellIdCard: return card_.reuseIdentifierForIndex(0);
        case KSUSBNodeDetailsCellIdName:
        case KSUSBNodeDetailsCellIdType: return KSDLDeviceInformationTableViewCell::kReuseIdentifier;
        case KSUSBNodeDetailsCellIdStorage: return KSStorageTableViewCell::kReuseIdentifier;
        // An id the table does not know gives an empty reuse identifier.
        default: return "";
    }
}

void KSUSBNodeDetailsViewModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                          const platform::IndexPath& indexPath) {
    const auto id = tableModel.cellIdForIndexPath(indexPath);
    // The card configures itself and takes no separator, so it returns before the separator policy
    // runs.
    if (id == KSUSBNodeDetailsCellIdCard) return card_.setupCell(cell, 0);
    // The separator is chosen from the row's position among its section's row count.
    KSDefaultTableSeparatorPolicy::configureCell(cell, indexPath.row, tableModel.numberOfRowsInSection(indexPath.section));
    switch (id) {
        case KSUSBNodeDetailsCellIdName:
            KSDLDeviceInformationCellConfigurator::configureCell(cell, text("deviceDetailsInformationLabelName"),
                                                                 device_.label());
            break;
        case KSUSBNodeDetailsCellIdType:
            KSDLDeviceInformationCellConfigurator::configureCell(cell, text("deviceDetailsInformationDeviceType"),
                                                                 typeText());
            break;
        case KSUSBNodeDetailsCellIdStorage: KSStorageCellConfigurator::configureCell(cell, device_); break;
        default: break;
    }
}

std::optional<std::string> KSUSBNodeDetailsViewModel::titleForSection(std::int64_t section) {
    // Only section id 1 gets the Information header; the card's section has no title.
    if (tableModel.sectionIdForIndex(section) != 1) return std::nullopt;
    return text("deviceDetailsInformationHeader");
}

// Only the name and type rows can be copied; the card and storage rows cannot.
bool KSUSBNodeDetailsViewModel::isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) {
    const auto id = tableModel.cellIdForIndexPath(indexPath);
    return id == KSUSBNodeDetailsCellIdName || id == KSUSBNodeDetailsCellIdType;
}

std::optional<std::string> KSUSBNodeDetailsViewModel::copyTextForIndexPath(const platform::IndexPath& indexPath) {
    const auto id = tableModel.cellIdForIndexPath(indexPath);
    // When the device has no label, the copy text is empty as well.
    if (id == KSUSBNodeDetailsCellIdName) return device_.label();
    if (id == KSUSBNodeDetailsCellIdType) return typeText();
    return std::nullopt;
}

}  // namespace kestrune
