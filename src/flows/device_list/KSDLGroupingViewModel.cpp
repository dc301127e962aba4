/*
 * Supplies the chooser's localized texts: the title, the Done label and one label for each radio
 * index.
 */
#include "flows/device_list/KSDLGroupingViewModel.h"

#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

std::string KSDLGroupingViewModel::title() const {
    return KSCommonViewControllersFactory::localizedString("deviceListGroupingTitle");
}

std::string KSDLGroupingViewModel::doneButtonTitle() const {
    return KSCommonViewControllersFactory::localizedString("txtDone");
}

std::optional<std::string> KSDLGroupingViewModel::titleForIndex(std::uint64_t index) const {
    switch (index) {
        case 0:
            return KSCommonViewControllersFactory::localizedString("deviceListGroupByConnectionType");
        case 1:
            return KSCommonViewControllersFactory::localizedString("deviceListGroupByNetworkDevice");
        default:
            // Only index 0 (by connection type) and index 1 (by network device) have labels; any
            // other index yields nullopt.
            return std::nullopt;
    }
}

}  // namespace kestrune
