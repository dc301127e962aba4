#pragma once
// The booster's home link to the gateway, as the status table shows it: the booster's address, cable or
// Wi-Fi, and for Wi-Fi a link quality from 0 (best) to 3.
//
//   auto data = KSHXHomeConnectionData::make(*performedTopologyRequest);
//   data->linkType();       // KSHXHomeLinkTypeWLAN
//   data->linkQuality();    // below 2 counts as a good link
//
// Trap: a topology without a booster is no failure: the data then has link type Unknown, quality 0 and no
// address.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kestrune {

class KSRequestTopology;
class KSTopologyNode;

enum KSHXHomeLinkType : std::uint64_t {
    KSHXHomeLinkTypeUnknown = 0,
    KSHXHomeLinkTypeEthernet = 1,
    KSHXHomeLinkTypeWLAN = 2,
};

/// 0 (best) to 3.
using KSHXHomeLinkQuality = std::uint64_t;

class KSHXHomeConnectionData {
public:
    KSHXHomeConnectionData(std::uint64_t networkStatus, const std::optional<std::string>& ipAddress,
                           KSHXHomeLinkType linkType, KSHXHomeLinkQuality linkQuality)
        : networkStatus_(networkStatus), lanIPAddress_(ipAddress), linkType_(linkType),
          linkQuality_(linkQuality) {}

    /// From a performed topology request: the first booster node of the answer.
    static std::shared_ptr<KSHXHomeConnectionData> make(const KSRequestTopology& request);
    /// A sample value: network status 0, a private address, Wi-Fi, link quality 1.
    static std::shared_ptr<KSHXHomeConnectionData> testInstance();

    /// The general Wi-Fi scale (0 none, 1 best .. 4 worst) as a link quality: 0, 0, 1, 2, and 3 for 4 or more.
    static KSHXHomeLinkQuality homeConnectionLinkQualityForWLANSignalQuality(std::int64_t signalQuality);
    static std::uint64_t networkStatusFrom(const KSTopologyNode& node);
    static std::optional<std::string> lanIPAddressFrom(const KSTopologyNode& node);
    static KSHXHomeLinkType linkTypeFrom(const KSTopologyNode& node);
    static KSHXHomeLinkQuality linkQualityFrom(const KSTopologyNode& node);

    std::uint64_t networkStatus() const { return networkStatus_; }
    const std::optional<std::string>& lanIPAddress() const { return lanIPAddress_; }
    KSHXHomeLinkType linkType() const { return linkType_; }
    KSHXHomeLinkQuality linkQuality() const { return linkQuality_; }

private:
    const std::uint64_t networkStatus_;
    const std::optional<std::string> lanIPAddress_;
    const KSHXHomeLinkType linkType_;
    const KSHXHomeLinkQuality linkQuality_;
};

}  // namespace kestrune
