#pragma once
// The values the device list flow shares between its landing, its list model and its screens: the landing's
// states, the application switch as the list keeps it, the grouping (with its user-defaults key), the kinds of
// rows, and the section and cell ids of the list's table model.
//
//   if (!KSDeviceListViewGroupingValueIsValid(stored)) stored = KSDeviceListViewGroupingConnectionType;
//   platform::UserDefaults::standard().setInteger(grouping, kKSDeviceListGroupingDefaultsKey);
//
// Trap: the grouping is the framework's only stored value; tests point platform::UserDefaults at a file of
// their own before making a list model.
#include <cstdint>

namespace kestrune {

/// The landing model's state; each one but 0 has its child screen.
enum KSDLLandingState : std::uint64_t {
    KSDLLandingStateInitial = 0,
    KSDLLandingStateLoading = 1,
    KSDLLandingStateLoaded = 2,
    KSDLLandingStateErrorNotConnectedToWLAN = 3,
    KSDLLandingStateErrorNoInternet = 4,
};

/// The gateway's application switch as the device list keeps it.
enum KSDeviceListApplicationSwitchResult : std::uint64_t {
    KSDeviceListApplicationSwitchResultOff = 0,
    KSDeviceListApplicationSwitchResultOn = 1,
    KSDeviceListApplicationSwitchResultFailed = 2,
    KSDeviceListApplicationSwitchResultNotSupported = 3,
};

/// How the list groups its rows.
enum KSDeviceListViewGrouping : std::uint64_t {
    KSDeviceListViewGroupingConnectionType = 0,
    KSDeviceListViewGroupingNetworkDevice = 1,
};

/// True exactly for the two groupings (below 2).
inline bool KSDeviceListViewGroupingValueIsValid(std::uint64_t value) { return value < 2; }

/// The user-defaults key of the grouping (an integer; a missing key reads as 0).
inline constexpr const char* kKSDeviceListGroupingDefaultsKey = "com.quillon.lindhaven.deviceListGrouping";

enum KSDeviceListItemDeviceType : std::uint64_t {
    KSDeviceListItemDeviceTypeOther = 0,
    KSDeviceListItemDeviceTypeGateway = 1,
    KSDeviceListItemDeviceTypeExtender = 2,
    KSDeviceListItemDeviceTypeBooster = 3,
    KSDeviceListItemDeviceTypeUSBDevice = 4,
    KSDeviceListItemDeviceTypeHandset = 5,
    KSDeviceListItemDeviceTypeVPNClient = 6,
    KSDeviceListItemDeviceTypeSetTopBox = 7,
};

enum KSDeviceListItemConnectionType : std::uint64_t {
    KSDeviceListItemConnectionTypeUnknown = 0,
    KSDeviceListItemConnectionTypeEthernet = 1,
    KSDeviceListItemConnectionTypeWLAN = 2,
};

/// The section ids of the list's table model.
enum KSDeviceListSectionId : std::int64_t {
    KSDeviceListSectionIdGateway = 0,
    KSDeviceListSectionIdCable = 1,
    KSDeviceListSectionIdWLAN = 2,
    KSDeviceListSectionIdVPN = 3,
    KSDeviceListSectionIdGuest = 4,
    KSDeviceListSectionIdNetworkDevices = 5,
    KSDeviceListSectionIdConnectedToNetworkDevice = 6,
    KSDeviceListSectionIdUSB = 7,
    KSDeviceListSectionIdDECTTelephones = 8,
    KSDeviceListSectionIdAllOffline = 9,
    KSDeviceListSectionIdOtherOffline = 10,
};

/// The row ids of the list's table model.
enum KSDeviceListCellId : std::int64_t {
    KSDeviceListCellIdDevice = 0,
    KSDeviceListCellIdPlaceholder = 1,
    KSDeviceListCellIdMessage = 2,
};

inline constexpr const char* kKSDeviceListDeviceCellId = "deviceCellId";
inline constexpr const char* kKSDeviceListPlaceholderCellId = "noDevicesPlaceholder";

}  // namespace kestrune
