#include "model/KSSignalQualityMapping.h"

namespace kestrune {

std::int64_t KSSignalQualityMapping::wlanSignalQualityStrength(std::int64_t strength) {
    if (strength >= -60) return 1;
    if (strength >= -79) return 2;
    if (strength >= -90) return 3;
    return 4;
}

std::int64_t KSSignalQualityMapping::wlanTestSignalQualityStrength(std::int64_t strength) {
    if (strength >= -60) return 1;
    if (strength >= -79) return 2;
    return 3;
}

std::int64_t KSSignalQualityMapping::locationFinderSignalQualityFor24ghzStrength(std::int64_t strength) {
    if (strength > -55) return 1;
    if (strength >= -66) return 2;
    if (strength >= -77) return 3;
    return 4;
}

std::int64_t KSSignalQualityMapping::locationFinderSignalQualityFor5ghzStrength(std::int64_t strength) {
    if (strength > -58) return 1;
    if (strength >= -68) return 2;
    if (strength >= -79) return 3;
    return 4;
}

}  // namespace kestrune
