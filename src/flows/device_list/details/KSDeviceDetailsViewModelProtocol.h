#pragma once
// The model contract of the one details table screen (KSDeviceDetailsViewController) that every details flow
// of the device list uses: network nodes, handsets, storage devices and VPN clients.
//
//   class MyDetailsModel : public KSDeviceDetailsViewModelProtocol { ... };
//   screen->viewModel = std::make_shared<MyDetailsModel>(...);   // before the view loads
//
// The last four operations are optional: the screen asks respondsTo...() first. A model without selection
// makes every row unselectable; without selectItemAtIndexPath a tapped row is only deselected.
//
// Trap: the model must answer the same row counts that the table shows; when rows of a section change while
// sections are inserted or deleted, ask for a full reload (onViewModelDidChange) instead of a section update.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"

namespace kestrune {

class KSDeviceDetailsViewModelProtocol {
public:
    using SectionsChange = std::function<void(const platform::IndexSet& inserted, const platform::IndexSet& deleted)>;

    virtual ~KSDeviceDetailsViewModelProtocol() = default;

    virtual std::string reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) = 0;
    virtual std::int64_t numberOfRowsInSection(std::int64_t section) = 0;
    virtual void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForSection(std::int64_t section) = 0;
    virtual bool isLastSection(std::int64_t section) = 0;
    virtual bool isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) = 0;
    virtual void copyItemAtIndexPath(const platform::IndexPath& indexPath) = 0;
    virtual std::string title() const = 0;
    virtual std::string analyticsState() const = 0;
    virtual void setOnViewModelDidChange(std::function<void()> callback) = 0;
    virtual void setOnViewModelDidAddRemoveData(SectionsChange callback) = 0;
    virtual std::int64_t numberOfSections() = 0;

    // --- optional ---
    virtual bool respondsToIsSelectableItemAtIndexPath() const { return false; }
    virtual bool isSelectableItemAtIndexPath(const platform::IndexPath&) { return false; }
    virtual bool respondsToSelectItemAtIndexPath() const { return false; }
    virtual void selectItemAtIndexPath(const platform::IndexPath&) {}
    virtual bool respondsToViewWillAppear() const { return false; }
    virtual void viewWillAppear() {}
    virtual bool respondsToViewWillDisappear() const { return false; }
    virtual void viewWillDisappear() {}
};

}  // namespace kestrune
