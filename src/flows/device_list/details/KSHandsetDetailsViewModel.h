/*
 * Declares the telephone details model, the row ids it puts into its table model, and the delegate
 * it asks to run renaming. The model inherits counts, title and callbacks from
 * KSStaticDetailsViewModel and overrides the cell, copy and selection answers.
 */
#pragma once
// The model of a telephone's details: name (DECT handsets only, selectable to rename), type, external and
// internal numbers, all in one section, every row copyable.
//
//   auto model = KSHandsetDetailsViewModel::make(handset, services, "DeviceList/DeviceDetails");
//   model->delegate = coordinator;              // held weakly; asked to rename
//   model->updateHandsetInformation(newer);     // rows again, a full reload 1.0 s later
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSStaticDetailsViewModel.h"
#include "services/KSHandsetInformation.h"

namespace kestrune {

class KSServicesProvider;

// These values are both the row ids kept in the table model and indexes into the label key array
// in setupCell, so they must stay 0 to 3 in that order.
enum KSHandsetDetailsCellId : std::int64_t {
    KSHandsetDetailsCellIdName = 0,
    KSHandsetDetailsCellIdType = 1,
    KSHandsetDetailsCellIdExternalNumber = 2,
    KSHandsetDetailsCellIdInternalNumber = 3,
};

// Implemented by the step that owns the model; the completion gets the new name, or no value when
// the user cancels.
class KSHandsetDetailsViewModelDelegate {
public:
    virtual ~KSHandsetDetailsViewModelDelegate() = default;
    virtual void showRenameWithCurrentName(const std::string& currentName, const std::string& handsetLine,
                                           std::function<void(std::optional<std::string>)> completion) = 0;
};

class KSHandsetDetailsViewModel : public KSStaticDetailsViewModel,
                                  public std::enable_shared_from_this<KSHandsetDetailsViewModel> {
public:
    // Delay, in the units DispatchQueue::after takes, before the reload that follows every update.
    static constexpr double kUpdateReloadDelay = 1.0;
    KSHandsetDetailsViewModel(KSHandsetInformation handset, std::shared_ptr<KSServicesProvider> services,
                              std::string analyticsState);

    void updateHandsetInformation(const KSHandsetInformation& handset);
    // Static so the type row's text and the row layout can be decided from any handset value.
    static bool isDECT(const KSHandsetInformation& handset);

    std::string reuseIdentifierForIndexPath(const platform::IndexPath&) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath) override;
    std::optional<std::string> titleForSection(std::int64_t section) override;
    bool isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) override;
    std::optional<std::string> copyTextForIndexPath(const platform::IndexPath& indexPath) override;
    // Answering true makes the table ask isSelectableItemAtIndexPath for each row.
    bool respondsToIsSelectableItemAtIndexPath() const override { return true; }
    bool isSelectableItemAtIndexPath(const platform::IndexPath& indexPath) override;
    bool respondsToSelectItemAtIndexPath() const override { return true; }
    void selectItemAtIndexPath(const platform::IndexPath& indexPath) override;

    const KSHandsetInformation& handsetInformation() const { return handset_; }
    // Held weakly so the model does not keep its owning step alive; when it is gone, rename
    // presses do nothing.
    std::weak_ptr<KSHandsetDetailsViewModelDelegate> delegate;
    // Set by setupCell of the name row; invoked by selectItemAtIndexPath.
    std::function<void()> onRenameDidPress;

private:
    void fillRows();
    std::optional<std::string> valueForCellId(std::int64_t cellId) const;
    KSHandsetInformation handset_;
    std::shared_ptr<KSServicesProvider> services_;
};

}  // namespace kestrune
