/*
 * Renders a paired extender's value as debug text holding its address, name and link quality.
 */
#include "client/KSMeshelInfo.h"

#include <cstdio>

#include "support/KSFormat.h"

namespace kestrune {

std::string KSMeshelInfo::linkQualityToString(std::uint64_t quality) {
    // Only the good constant reads as good; any other value, unknown ones included, reads as poor.
    return quality == KSMeshelInfoLinkQualityGood ? "good" : "poor";
}

std::string KSMeshelInfo::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return KSFormat("<%@: %@> name = %@, linkQuality = %@", "KSMeshelInfo", address, name_,
                    linkQualityToString(linkQuality_));
}

}  // namespace kestrune
