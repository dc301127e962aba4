#pragma once
// Turns a Wi-Fi signal strength in dBm into a small quality level; 1 is always the best. Three scales because
// three features judge a link differently:
// - general (signal bars, extender and booster link quality): 1 at -60 or more, 2 down to -79, 3 down to -90,
//   4 below;
// - Wi-Fi test: 1 at -60 or more, 2 down to -79, 3 at -80 or less;
// - location finder (extender placement), one scale per band: 2.4 GHz 1 above -55, 2 down to -66, 3 down to
//   -77, 4 below; 5 GHz 1 above -58, 2 down to -68, 3 down to -79, 4 below.
//
//   KSSignalQualityMapping::wlanSignalQualityStrength(-61);   // 2
//
// The scales never answer 0 ("no value"): the topology node decides when there is no value to map.
#include <cstdint>

namespace kestrune {

class KSSignalQualityMapping {
public:
    static std::int64_t wlanSignalQualityStrength(std::int64_t strength);
    static std::int64_t wlanTestSignalQualityStrength(std::int64_t strength);
    static std::int64_t locationFinderSignalQualityFor24ghzStrength(std::int64_t strength);
    static std::int64_t locationFinderSignalQualityFor5ghzStrength(std::int64_t strength);
};

}  // namespace kestrune
