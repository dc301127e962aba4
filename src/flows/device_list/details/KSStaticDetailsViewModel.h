#pragma once
// The shared base of the handset, storage and VPN details models: a KSTableModel of rows by section id, a
// title, the analytics state and the protocol's callbacks; subclasses say what each row shows.
//
//   class KSVPNNodeDetailsViewModel : public KSStaticDetailsViewModel { ... fillRows() ... rowText() ... };
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSDeviceDetailsViewModelProtocol.h"
#include "ui/KSTableModel.h"

namespace kestrune {

class KSStaticDetailsViewModel : public KSDeviceDetailsViewModelProtocol {
public:
    KSStaticDetailsViewModel(std::string title, std::string analyticsState)
        : title_(std::move(title)), analyticsState_(std::move(analyticsState)) {}

    std::int64_t numberOfRowsInSection(std::int64_t section) override { return tableModel.numberOfRowsInSection(section); }
    std::int64_t numberOfSections() override { return tableModel.numberOfSections(); }
    bool isLastSection(std::int64_t section) override { return tableModel.isLastSectionWithIndex(section); }
    std::string title() const override { return title_; }
    std::string analyticsState() const override { return analyticsState_; }
    void setOnViewModelDidChange(std::function<void()> callback) override { onViewModelDidChange = std::move(callback); }
    void setOnViewModelDidAddRemoveData(SectionsChange callback) override {
        onViewModelDidAddRemoveData = std::move(callback);
    }
    void copyItemAtIndexPath(const platform::IndexPath& indexPath) override;
    /// The text Copy puts on the pasteboard for a row.
    virtual std::optional<std::string> copyTextForIndexPath(const platform::IndexPath&) { return std::nullopt; }

    std::function<void()> onViewModelDidChange;
    SectionsChange onViewModelDidAddRemoveData;
    KSTableModel tableModel;

protected:
    std::string title_;
    std::string analyticsState_;
};

}  // namespace kestrune
