/*
 * Builds and serves the table of one telephone's details from a held KSHandsetInformation.
 * fillRows rebuilds a single section whose row ids are KSHandsetDetailsCellId values, and
 * valueForCellId maps each id to the text shown, copied or renamed. updateHandsetInformation
 * replaces the handset, rebuilds the rows and signals onViewModelDidChange, and setupCell of the
 * name row installs onRenameDidPress, which asks the weak delegate for a new name and stores it
 * locally.
 */
#include "flows/device_list/details/KSHandsetDetailsViewModel.h"

#include "flows/device_list/details/KSDLDeviceInformationTableViewCell.h"
#include "gateway/KSBind.h"
#include "platform/foundation/DispatchQueue.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
// Every label and the type value go through the shared localization lookup by key.
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }
}

// The title is taken from the handset's name once, here; later renames and updates change the
// rows, not the title.
KSHandsetDetailsViewModel::KSHandsetDetailsViewModel(KSHandsetInformation handset,
                                                     std::shared_ptr<KSServicesProvider> services,
                                                     std::string analyticsState)
    : KSStaticDetailsViewModel(handset.name(), std::move(analyticsState)), handset_(std::move(handset)),
      services_(std::move(services)) {
    // Rows are filled in the constructor, so the table finds its counts before any update arrives.
    fillRows();
}

bool KSHandsetDetailsViewModel::isDECT(const KSHandsetInformation& handset) {
    return handset.handsetEndpointType() == KSHandsetEndpointTypeDECT;
}

// Rebuilds from scratch into section id 0: a DECT handset gets four rows (name, type, external,
// internal), any other handset three, with no name row.
void KSHandsetDetailsViewModel::fillRows() {
    tableModel.clear();
    tableModel.addSectionWithId(0);
    if (isDECT(handset_)) tableModel.addCellId(KSHandsetDetailsCellIdName);
    tableModel.addCellId(KSHandsetDetailsCellIdType);
    tableModel.addCellId(KSHandsetDetailsCellIdExternalNumber);
    tableModel.addCellId(KSHandsetDetailsCellIdInternalNumber);
}

void KSHandsetDetailsViewModel::updateHandsetInformation(const KSHandsetInformation& handset) {
    handset_ = handset;
    // Example: a DECT handset reported as non-DECT goes from 4 rows to 3, so the change callback
    // runs at once and again after the delay; with 3 before and after, only the delayed reload
    // runs.
    const auto before = tableModel.numberOfRowsInSection(0);
    fillRows();
    // A change of rows is shown at once: the table never answers other counts than the model.
    if (before != tableModel.numberOfRowsInSection(0) && onViewModelDidChange) onViewModelDidChange();
    // The delayed reload runs even when the row count stayed the same, so changed values reach the
    // screen; it is bound to a weak reference to the model.
    platform::DispatchQueue::main()->after(kUpdateReloadDelay,
                                           ks_bindWeak(weak_from_this(), [](KSHandsetDetailsViewModel& self) {
                                               if (self.onViewModelDidChange) self.onViewModelDidChange();
                                           }));
}

// All rows share one cell type, configured per row in setupCell.
std::string KSHandsetDetailsViewModel::reuseIdentifierForIndexPath(const platform::IndexPath&) {
    return KSDLDeviceInformationTableViewCell::kReuseIdentifier;
}

// A cell id without a row here, such as a failed lookup, yields no value, so nothing is shown or
// copied for it.
std::optional<std::string> KSHandsetDetailsViewModel::valueForCellId(std::int64_t cellId) const {
    switch (cellId) {
        case KSHandsetDetailsCellIdName: return handset_.name();
        case KSHandsetDetailsCellIdType: return text(isDECT(handset_) ? "dectDevice" : "telephone");
        case KSHandsetDetailsCellIdExternalNumber: return handset_.externalNumber();
        case KSHandsetDetailsCellIdInternalNumber: return handset_.internalNumber();
        default: return std::nullopt;
    }
}

void KSHandsetDetailsViewModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                          const platform::IndexPath& indexPath) {
    // Separators depend on the row's position within its section and on the section's current row
    // count.
    KSDefaultTableSeparatorPolicy::configureCell(cell, indexPath.row, tableModel.numberOfRowsInSection(indexPath.section));
    const auto id = tableModel.cellIdForIndexPath(indexPath);
    static const char* const keys[] = {"deviceDetailsInformationLabelName", "deviceDetailsInformationDeviceType",
                                       "deviceDetailsInformationLabelExternalNumber",
                                       "deviceDetailsInformationLabelInternalNumber"};
    // The id indexes the keys array, whose order matches the enum values 0 to 3; any other id
    // leaves the cell with only its separators set.
    if (id < 0 || id > 3) return;
    const bool selectable = id == KSHandsetDetailsCellIdName;
    KSDLDeviceInformationCellConfigurator::configureCell(cell, text(keys[id]), valueForCellId(id), selectable, false);
    if (selectable) {
        // The closure is stored on the model itself, so it captures a weak reference to avoid the
        // model owning itself.
        std::weak_ptr<KSHandsetDetailsViewModel> weakSelf = weak_from_this();
        onRenameDidPress = [weakSelf] {
            auto self = weakSelf.lock();
            if (!self) return;
            // The action is reported before the delegate is checked, so it is counted even when no
            // delegate is left to show the step.
            KSAnalytics::sharedInstance()->reportAction("ChangeName", self->analyticsState_);
            auto owner = self->delegate.lock();
            if (!owner) return;
            // A handset without a line passes an empty line string.
            owner->showRenameWithCurrentName(self->handset_.name(), self->handset_.line().value_or(""),
                                             [weakSelf](std::optional<std::string> name) {
                                                 auto self = weakSelf.lock();
                                                 // Cancelling (no value) or an empty name leaves the
                                                 // handset untouched.
                                                 if (!self || !name || name->empty()) return;
                                                 // Only the local copy is renamed; the next
                                                 // updateHandsetInformation replaces it with whatever
                                                 // the observer then reports.
                                                 self->handset_.setName(*name);
                                                 if (self->onViewModelDidChange) self->onViewModelDidChange();
                                             });
        };
    }
}

std::optional<std::string> KSHandsetDetailsViewModel::titleForSection(std::int64_t) {
    return text("deviceDetailsInformationHeader");
}

// Every row that exists in the table model is copyable.
bool KSHandsetDetailsViewModel::isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) {
    return tableModel.cellIdForIndexPath(indexPath) != KSTableModelNotFound;
}

std::optional<std::string> KSHandsetDetailsViewModel::copyTextForIndexPath(const platform::IndexPath& indexPath) {
    return valueForCellId(tableModel.cellIdForIndexPath(indexPath));
}

bool KSHandsetDetailsViewModel::isSelectableItemAtIndexPath(const platform::IndexPath& indexPath) {
    // Both checks hold only for the name row of a DECT handset; the name row exists only for DECT
    // in fillRows.
    return isDECT(handset_) && tableModel.cellIdForIndexPath(indexPath) == KSHandsetDetailsCellIdName;
}

void KSHandsetDetailsViewModel::selectItemAtIndexPath(const platform::IndexPath& indexPath) {
    // onRenameDidPress is empty until the name cell has been set up once, so a select before that
    // does nothing.
    if (isSelectableItemAtIndexPath(indexPath) && onRenameDidPress) onRenameDidPress();
}

}  // namespace kestrune
