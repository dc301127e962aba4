#pragma once
// What the host receives for each paired extender: its name and its link quality (0 good, 1 poor). The
// extender information provider (services/KSMeshelInfoProvider.h) makes these from the topology; the public
// client hands them to the host.
//
//   KSMeshelInfo info("Living room", KSMeshelInfoLinkQualityGood);
//   KSMeshelInfo::linkQualityToString(info.linkQuality());   // "good"
//
// The value sits with the home-network model so that the services below the client can make it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/KSFormat.h"

namespace kestrune {

enum KSMeshelInfoLinkQuality : std::uint64_t {
    KSMeshelInfoLinkQualityGood = 0,
    KSMeshelInfoLinkQualityPoor = 1,
};

class KSMeshelInfo {
public:
    KSMeshelInfo(std::string name, std::uint64_t linkQuality) : name_(std::move(name)), linkQuality_(linkQuality) {}

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    std::uint64_t linkQuality() const { return linkQuality_; }
    void setLinkQuality(std::uint64_t quality) { linkQuality_ = quality; }

    /// "good" for 0, "poor" for 1.
    static std::string linkQualityToString(std::uint64_t quality) {
        return quality == KSMeshelInfoLinkQualityGood ? "good" : "poor";
    }
    /// "<KSMeshelInfo: 0x...> name = ..., linkQuality = good"
    std::string description() const {
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
        return KSFormat("<%@: %@> name = %@, linkQuality = %@", "KSMeshelInfo", address, name_,
                        linkQualityToString(linkQuality_));
    }

private:
    std::string name_;
    std::uint64_t linkQuality_;
};

}  // namespace kestrune
