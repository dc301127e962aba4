#pragma once
// The public value the host receives for each paired extender: its name and link quality (0 good, 1 poor).
#include <cstdint>
#include <string>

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
    static std::string linkQualityToString(std::uint64_t quality);
    std::string description() const;

private:
    std::string name_;
    std::uint64_t linkQuality_;
};

}  // namespace kestrune
