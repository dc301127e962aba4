#include "services/booster/KSHXBoosterStatus.h"

namespace kestrune {

std::string stringFromKSHXBoosterStatus(std::int64_t status) {
    switch (status) {
        case KSHXBoosterStatusUnknown: return "KSHXBoosterStatusUnknown";
        case KSHXBoosterStatusNotInstalled: return "KSHXBoosterStatusNotInstalled";
        case KSHXBoosterStatusNotSupported: return "KSHXBoosterStatusNotSupported";
        case KSHXBoosterStatusAbsentInMPTCPMode: return "KSHXBoosterStatusAbsentInMPTCPMode";
        case KSHXBoosterStatusOffline: return "KSHXBoosterStatusOffline";
        case KSHXBoosterStatusServiceUnavailable: return "KSHXBoosterStatusServiceUnavailable";
        case KSHXBoosterStatusMobileDown: return "KSHXBoosterStatusMobileDown";
        case KSHXBoosterStatusWeakSignal: return "KSHXBoosterStatusWeakSignal";
        case KSHXBoosterStatusGoodSignal: return "KSHXBoosterStatusGoodSignal";
    }
    return "KSHXBoosterStatus(" + std::to_string(status) + ")";
}

std::string stringFromKSHXBoosterDetailsStatus(std::uint64_t status) {
    switch (status) {
        case KSHXBoosterDetailsStatusAvailable: return "KSHXBoosterDetailsStatusAvailable";
        case KSHXBoosterDetailsStatusOffline: return "KSHXBoosterDetailsStatusOffline";
        case KSHXBoosterDetailsStatusError: return "KSHXBoosterDetailsStatusError";
    }
    return "KSHXBoosterDetailsStatus(" + std::to_string(status) + ")";
}

}  // namespace kestrune
