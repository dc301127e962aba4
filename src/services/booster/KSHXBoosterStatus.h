#pragma once
// The booster's state as the configuration check works it out, and what the status table makes of it.
//
//   KSHXBoosterStatus status = KSHXBoosterStatusGoodSignal;
//   KSHXConfigurationChecker::boosterDetailsStatusFromBoosterStatus(status);   // Available
//
// Trap: the check itself only ever answers 1 to 8; 0 is what the host's booster status query gives when the
// check fails.
#include <cstdint>
#include <string>

namespace kestrune {

enum KSHXBoosterStatus : std::int64_t {
    KSHXBoosterStatusUnknown = 0,
    KSHXBoosterStatusNotInstalled = 1,
    KSHXBoosterStatusNotSupported = 2,
    KSHXBoosterStatusAbsentInMPTCPMode = 3,
    KSHXBoosterStatusOffline = 4,
    KSHXBoosterStatusServiceUnavailable = 5,
    KSHXBoosterStatusMobileDown = 6,
    KSHXBoosterStatusWeakSignal = 7,
    KSHXBoosterStatusGoodSignal = 8,
};

enum KSHXBoosterDetailsStatus : std::uint64_t {
    KSHXBoosterDetailsStatusAvailable = 0,
    KSHXBoosterDetailsStatusOffline = 1,
    KSHXBoosterDetailsStatusError = 2,
};

std::string stringFromKSHXBoosterStatus(std::int64_t status);
std::string stringFromKSHXBoosterDetailsStatus(std::uint64_t status);

}  // namespace kestrune
