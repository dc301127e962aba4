#pragma once
// The model of the grouping chooser: the grouping now chosen, the texts, and the Done callback.
//
//   auto model = std::make_shared<KSDLGroupingViewModel>(KSDeviceListViewGroupingNetworkDevice);
//   model->onGroupingDidSelect = [](KSDeviceListViewGrouping grouping) { ... };
//   model->selectRadioButtonWithIndex(0);
//   model->doneDidPress();                   // onGroupingDidSelect(0)
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "flows/device_list/KSDeviceListTypes.h"

namespace kestrune {

class KSDLGroupingViewModel {
public:
    explicit KSDLGroupingViewModel(KSDeviceListViewGrouping groupingType) : groupingType(groupingType) {}

    KSDeviceListViewGrouping groupingType;
    std::function<void(KSDeviceListViewGrouping)> onGroupingDidSelect;

    /// The text of "deviceListGroupingTitle".
    std::string title() const;
    /// The text of "txtDone".
    std::string doneButtonTitle() const;
    std::uint64_t selectedIndex() const { return groupingType; }
    /// 0 "deviceListGroupByConnectionType", 1 "deviceListGroupByNetworkDevice", any other null.
    std::optional<std::string> titleForIndex(std::uint64_t index) const;
    void selectRadioButtonWithIndex(std::uint64_t index) { groupingType = static_cast<KSDeviceListViewGrouping>(index); }
    void doneDidPress() {
        if (onGroupingDidSelect) onGroupingDidSelect(groupingType);
    }
};

}  // namespace kestrune
