/*
 * Builds each details cell's subviews in its constructor and fills them through static
 * configurators, which downcast a generic table cell and return quietly on a mismatch.
 * ks_registerDeviceDetailsCells maps every reuse identifier to a maker that also attaches the
 * content view, so a table must register before dequeuing these identifiers. Label texts mostly
 * come from localized keys. The type cell reads the gateway name and model from the services
 * provider; the card and storage cells read a topology item or a USB device.
 */
#include "flows/device_list/details/KSDeviceDetailsCells.h"

#include <cmath>
#include <cstdio>

#include "client/KSServicesProvider.h"
#include "flows/device_list/details/KSDLDeviceInformationTableViewCell.h"
#include "flows/device_list/details/KSTopologyNodeViewItem.h"
#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"

namespace kestrune {

namespace {
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }
// Adds the new label to the content view at once, so the member initializers below place the
// labels in their declaration order without more work in the constructor bodies.
std::shared_ptr<platform::Label> addLabel(platform::TableViewCell& cell) {
    auto label = std::make_shared<platform::Label>();
    cell.contentView()->addSubview(label);
    return label;
}
}  // namespace

// --- device type ---

KSDeviceTypeTableViewCell::KSDeviceTypeTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier), keyLabel(addLabel(*this)),
      iconImageView(std::make_shared<platform::ImageView>()) {
    // The image view is added in the body, after the label, so it follows the label in the content
    // view's subviews.
    contentView()->addSubview(iconImageView);
}

std::optional<std::string> KSDeviceTypeCellConfigurator::marketingNameForDeviceType(
    std::uint64_t deviceType, const std::shared_ptr<KSServicesProvider>& services) {
    // Harbex takes its name from the connected gateway, so a null services provider gives nullopt.
    // Meshel, Skyrel and Vidora use localized strings, and any other type gives nullopt, which
    // configureCell passes straight to the label.
    switch (deviceType) {
        case KSTopologyNodeDeviceTypeHarbex:
            return services ? std::optional<std::string>(services->gatewayConnector()->gatewayName()) : std::nullopt;
        case KSTopologyNodeDeviceTypeMeshel: return text("meshel");
        case KSTopologyNodeDeviceTypeSkyrel: return text("skyrel");
        case KSTopologyNodeDeviceTypeVidora: return text("vidora");
        default: return std::nullopt;
    }
}

std::string KSDeviceTypeCellConfigurator::imageNameForDeviceType(std::uint64_t deviceType,
                                                                 const std::shared_ptr<KSServicesProvider>& services) {
    switch (deviceType) {
        case KSTopologyNodeDeviceTypeHarbex: {
            static const char* const photos[] = {"photoHarbexOrion", "photoHarbexZenith", "photoHarbexMedian",
                                                 "photoHarbexPetite"};
            // The gateway model indexes the photo table. With no services the model is 0, so the
            // first photo is used, and any model from 4 up gives an empty name.
            const auto model = services ? services->gatewayConnector()->gatewayType() : 0;
            return model < 4 ? photos[model] : "";
        }
        case KSTopologyNodeDeviceTypeMeshel: return "photoMeshel";
        case KSTopologyNodeDeviceTypeSkyrel: return "photoSkyrel";
        // Vidora has a localized name but no photo here, so like unknown types it gets an empty
        // image name.
        default: return "";
    }
}

void KSDeviceTypeCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                 std::uint64_t deviceType,
                                                 const std::shared_ptr<KSServicesProvider>& services) {
    // A null cell or a cell of another class is ignored, so a wrong reuse identifier leaves the
    // cell unchanged rather than failing.
    auto typeCell = std::dynamic_pointer_cast<KSDeviceTypeTableViewCell>(cell);
    if (!typeCell) return;
    typeCell->keyLabel->setText(marketingNameForDeviceType(deviceType, services));
    typeCell->iconImageView->setImage(KSImage::imageNamed(imageNameForDeviceType(deviceType, services)));
}

// --- icon ---

KSDeviceIconTableViewCell::KSDeviceIconTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier), keyLabel(addLabel(*this)),
      iconImageView(std::make_shared<platform::ImageView>()) {
    contentView()->addSubview(iconImageView);
}

void KSDLDeviceIconCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                   const std::shared_ptr<platform::Image>& icon) {
    auto iconCell = std::dynamic_pointer_cast<KSDeviceIconTableViewCell>(cell);
    if (!iconCell) return;
    // The key text is fixed; only the image depends on the caller.
    iconCell->keyLabel->setText(text("deviceDetailsInformationLabelIcon"));
    iconCell->iconImageView->setImage(icon);
}

// --- switch ---

KSDeviceSwitchTableViewCell::KSDeviceSwitchTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier), keyLabel(addLabel(*this)),
      keySwitch(std::make_shared<platform::Switch>()) {
    contentView()->addSubview(keySwitch);
    // The switch lives as long as the cell; a raw capture of the cell is safe here.
    keySwitch->addAction(platform::ControlEvent::ValueChanged, [this](platform::Control&) { switchValueDidChange(); });
}

void KSDeviceSwitchTableViewCell::prepareForReuse() {
    KSTableViewCellWithSeparators::prepareForReuse();
    // Dropping the handler on reuse stops a recycled cell from reporting switch changes for the
    // row it showed before. The configurator never sets a new handler, so the caller must.
    onValueDidChange = nullptr;
}

void KSDeviceSwitchTableViewCell::switchValueDidChange() {
    const bool on = keySwitch->isOn();
    KSLogDebug("Switch state: %d", on ? 1 : 0);
    if (onValueDidChange) {
        // The handler is copied before the call, so it stays alive even if it clears or replaces
        // onValueDidChange while running.
        auto callback = onValueDidChange;
        callback(on);
    }
}

void KSDeviceSwitchCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                   const std::string& key, bool value, bool modelReady) {
    auto switchCell = std::dynamic_pointer_cast<KSDeviceSwitchTableViewCell>(cell);
    if (!switchCell) return;
    switchCell->keyLabel->setText(key);
    // The switch shows the value but stays disabled while modelReady is false.
    switchCell->keySwitch->setOn(value);
    switchCell->keySwitch->setEnabled(modelReady);
}

// --- connection-state card ---

const platform::Color KSConnectionStateCardCellConfigurator::kGreyBar = platform::Color::rgb(133, 133, 133);
const platform::Color KSConnectionStateCardCellConfigurator::kOrangeBar = platform::Color::rgb(255, 139, 46);

KSConnectionStateCardTableViewCell::KSConnectionStateCardTableViewCell()
    : platform::TableViewCell(kReuseIdentifier), titleLabel(addLabel(*this)), descLabel(addLabel(*this)),
      barView(platform::View::make()) {
    descLabel->setNumberOfLines(0);
    contentView()->addSubview(barView);
}

void KSConnectionStateCardCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                          const KSTopologyNodeViewItem& item) {
    auto card = std::dynamic_pointer_cast<KSConnectionStateCardTableViewCell>(cell);
    if (!card) return;
    const char* title = nullptr;
    const char* details = nullptr;
    // Orange is the default bar; only the offline case switches to grey.
    platform::Color bar = kOrangeBar;
    // The checks run in order, so an inactive node shows the offline card even when it is also an
    // unpaired Meshel or sits on a weak WLAN link. A WLAN quality of exactly 4 picks the weak
    // card.
    if (!item.active) {
        title = "deviceDetailsCardOfflineTitle";
        details = "deviceDetailsCardOfflineText";
        bar = kGreyBar;
    } else if (item.deviceType == KSTopologyNodeDeviceTypeMeshel &&
               item.pairingState == KSTopologyNodePairingStateDiscovered) {
        title = "deviceDetailsCardUnpairedTitle";
        details = "deviceDetailsCardUnpairedText";
    } else if (item.linkType == KSTopologyNodeLinkTypeWLAN && item.wlanSignalQuality == 4) {
        title = "deviceDetailsCardWeakTitle";
        details = "deviceDetailsCardWeakText";
    } else {
        return;
    }
    card->titleLabel->setText(text(title));
    card->descLabel->setText(text(details));
    card->barView->setBackgroundColor(bar);
}

void KSConnectionStateCardCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                          const KSUSBDevice& device) {
    auto card = std::dynamic_pointer_cast<KSConnectionStateCardTableViewCell>(cell);
    if (!card) return;
    // Any USB device that is not an SD card gets the USB texts; both cases use the orange bar.
    const bool sd = device.type() == KSUSBDeviceTypeSDCard;
    card->titleLabel->setText(text(sd ? "deviceDetailsCardUnsupportedSDTitle" : "deviceDetailsCardUnsupportedUSBTitle"));
    card->descLabel->setText(text(sd ? "deviceDetailsCardUnsupportedSDText" : "deviceDetailsCardUnsupportedUSBText"));
    card->barView->setBackgroundColor(kOrangeBar);
}

// --- storage ---

KSStorageTableViewCell::KSStorageTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier), storageKeyLabel(addLabel(*this)),
      storageValueLabel(addLabel(*this)), usedKeyLabel(addLabel(*this)), usedValueLabel(addLabel(*this)),
      availableKeyLabel(addLabel(*this)), availableValueLabel(addLabel(*this)),
      usedView(platform::View::make(platform::Rect{0, 0, 10, 10})), availableView(platform::View::make(platform::Rect{0, 0, 10, 10})),
      storageProgressView(std::make_shared<platform::ProgressView>()) {
    // Both dots start at 10 by 10, so the radius is 5 and each is drawn as a circle. The radius
    // follows the frame given in the initializer, not any later layout.
    for (const auto& dot : {usedView, availableView}) {
        const auto size = dot->bounds().size;
        dot->setCornerRadius(std::min(size.width, size.height) / 2);
        contentView()->addSubview(dot);
    }
    contentView()->addSubview(storageProgressView);
}

std::string KSStorageCellConfigurator::convertKilobytesIntoString(std::int64_t kilobytes) {
    // Kilobytes are scaled by 1024 into bytes, but each unit step divides by 1000. So 1500 KB
    // becomes 1536000 bytes, then 1536 KB, then 1.536 MB, printed with one decimal as "1.5 MB".
    const double bytes = static_cast<double>(kilobytes) * 1024.0;
    // Zero and negative counts both give "Zero KB".
    if (bytes <= 0) return "Zero KB";
    if (bytes < 1000) return std::to_string(static_cast<long long>(bytes)) + (bytes == 1 ? " byte" : " bytes");
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    static const int decimals[] = {0, 1, 2, 2, 2, 2};
    double value = bytes / 1000.0;
    int unit = 0;
    // At 999.5 and above, zero-decimal rounding would print 1000, so 999.6 KB moves on to 0.9996
    // MB. That prints as "1.0", which trims to "1 MB". The unit stops at index 5, so anything
    // larger stays in EB.
    while (value >= 999.5 && unit < 5) {
        value /= 1000.0;
        ++unit;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals[unit], value);
    std::string number = buffer;
    // Trailing zeros are trimmed only when a decimal point was printed, so whole KB values such as
    // "120" keep their zeros. "1.50" becomes "1.5", and "2.00" loses its point as well and becomes
    // "2".
    if (number.find('.') != std::string::npos) {
        while (number.back() == '0') number.pop_back();
        if (number.back() == '.') number.pop_back();
    }
    return number + " " + units[unit];
}

void KSStorageCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                              const KSUSBDevice& device) {
    auto storage = std::dynamic_pointer_cast<KSStorageTableViewCell>(cell);
    if (!storage) return;
    // A kNotFound count shows as a dash instead of a size.
    const auto value = [](std::int64_t kb) {
        return kb == KSUSBDevice::kNotFound ? std::string("-") : convertKilobytesIntoString(kb);
    };
    storage->storageKeyLabel->setText(text("deviceDetailsInformationStorageCapacity"));
    storage->usedKeyLabel->setText(text("deviceDetailsInformationStorageUsed"));
    storage->availableKeyLabel->setText(text("deviceDetailsInformationStorageAvailable"));
    const auto capacity = device.capacityKB();
    const auto used = device.usedSpaceKB();
    storage->storageValueLabel->setText(value(capacity));
    storage->usedValueLabel->setText(value(used));
    // Free space is read from the device, not computed as capacity minus used.
    storage->availableValueLabel->setText(value(device.freeSpaceKB()));
    // The bar stays at 0 unless capacity is known and positive and used is known, which also keeps
    // a zero capacity out of the division. For example, 250000 used of 1000000 gives 0.25.
    float progress = 0;
    if (capacity != KSUSBDevice::kNotFound && capacity > 0 && used != KSUSBDevice::kNotFound) {
        progress = static_cast<float>(static_cast<double>(used) / static_cast<double>(capacity));
    }
    storage->storageProgressView->setProgress(progress);
}

namespace {
/// A new cell whose content view is in its view tree (what the driver and the renderer read).
template <typename Cell>
std::shared_ptr<platform::TableViewCell> attached() {
    auto cell = std::make_shared<Cell>();
    cell->addSubview(cell->contentView());
    return cell;
}
}  // namespace

// Each identifier registered here must match the one used when dequeuing; a table that never
// called this has no maker for these identifiers.
void ks_registerDeviceDetailsCells(platform::TableView& table) {
    table.registerCell(KSDLDeviceInformationTableViewCell::kReuseIdentifier,
                       attached<KSDLDeviceInformationTableViewCell>);
    table.registerCell(KSDeviceTypeTableViewCell::kReuseIdentifier, attached<KSDeviceTypeTableViewCell>);
    table.registerCell(KSDeviceIconTableViewCell::kReuseIdentifier, attached<KSDeviceIconTableViewCell>);
    table.registerCell(KSDeviceSwitchTableViewCell::kReuseIdentifier,
                       attached<KSDeviceSwitchTableViewCell>);
    table.registerCell(KSConnectionStateCardTableViewCell::kReuseIdentifier,
                       attached<KSConnectionStateCardTableViewCell>);
    table.registerCell(KSStorageTableViewCell::kReuseIdentifier, attached<KSStorageTableViewCell>);
}

}  // namespace kestrune
