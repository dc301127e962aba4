/*
 * Formats an access point for logs: its class name, its object address and its three members.
 */
#include "model/KSVAPInterface.h"

#include <cstdio>

#include "support/KSFormat.h"

namespace kestrune {

std::string KSVAPInterface::description() const {
    char address[32];
    // The buffer of 32 bytes leaves room for the text of a 64-bit pointer.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return KSFormat("<%@: %@> key = %@, operatingFrequencyBand = %@, channel = %ld", "KSVAPInterface", address, key_,
                    operatingFrequencyBand_, channel_);
}

}  // namespace kestrune
