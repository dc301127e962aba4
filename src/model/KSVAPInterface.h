#pragma once
// One Wi-Fi access point (virtual access point) of the gateway or of an extender, as the topology answer lists
// it: the devices attached to it carry its key as their "InterfaceName", which is how a device's band and
// channel are found.
//
//   auto ap = std::make_shared<KSVAPInterface>("wl0", "2.4GHz", 6);
//   ap->key();                     // "wl0"
//   ap->operatingFrequencyBand();  // "2.4GHz"
//   ap->channel();                 // 6, NSNotFound when the access point gave none
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

class KSVAPInterface {
public:
    KSVAPInterface(std::optional<std::string> key, std::optional<std::string> operatingFrequencyBand,
                   std::int64_t channel)
        : key_(std::move(key)), operatingFrequencyBand_(std::move(operatingFrequencyBand)), channel_(channel) {}

    const std::optional<std::string>& key() const { return key_; }
    const std::optional<std::string>& operatingFrequencyBand() const { return operatingFrequencyBand_; }
    std::int64_t channel() const { return channel_; }

    /// "<KSVAPInterface: 0x...> key = wl0, operatingFrequencyBand = 2.4GHz, channel = 6"
    std::string description() const;

private:
    const std::optional<std::string> key_;
    const std::optional<std::string> operatingFrequencyBand_;
    const std::int64_t channel_;
};

using KSVAPInterfaceList = std::vector<std::shared_ptr<KSVAPInterface>>;
/// The access-point list is shared by every node made from one answer.
using KSVAPInterfaceListRef = std::shared_ptr<const KSVAPInterfaceList>;

}  // namespace kestrune
