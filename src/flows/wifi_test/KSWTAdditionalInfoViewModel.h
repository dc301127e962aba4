#pragma once
// The texts of the Wi-Fi test's learn-more sheet for the rated node: quality, band, channel and signal
// strength, each with its title, fixed when the model is made.
//
//   KSWTAdditionalInfoViewModel info(node);
//   info.wlanQualityValue();          // "Good"; "-" when nothing is known
//   info.signalStrengthValue();       // "-67 dBm"; "-" without a signal value
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/KSTopologyNode.h"

namespace kestrune {

class KSWTAdditionalInfoViewModel {
public:
    explicit KSWTAdditionalInfoViewModel(const std::shared_ptr<KSTopologyNode>& topologyNode);

    /// The quality text of the normalised test quality, or "-".
    static std::string signalQualityStringForNode(const KSTopologyNode& node);
    /// 0 becomes 1; other values stay.
    static std::int64_t normalizedSignalQualityFrom(std::int64_t signalQuality);
    /// 1 excellent, 2 good, 3 weak (their texts); null for anything else.
    static std::optional<std::string> mapSignalQuality(std::int64_t signalQuality);
    /// "<dBm> dBm" when the raw test quality maps to a text, else "-".
    static std::string signalStrengthStringForNode(const KSTopologyNode& node);
    /// 1 the text of "2.4 GHz", 2 the text of "5 GHz", anything else "-".
    static std::string frequencyStringFrom(std::uint64_t wlanRange);
    /// "-" for NSNotFound, else the number.
    static std::string channelStringForValue(std::int64_t channel);

    const std::string& title() const { return title_; }
    const std::string& wlanQualityTitle() const { return wlanQualityTitle_; }
    const std::string& wlanQualityValue() const { return wlanQualityValue_; }
    const std::string& frequencyTitle() const { return frequencyTitle_; }
    const std::string& frequencyValue() const { return frequencyValue_; }
    const std::string& channelTitle() const { return channelTitle_; }
    const std::string& channelValue() const { return channelValue_; }
    const std::string& signalStrengthTitle() const { return signalStrengthTitle_; }
    const std::string& signalStrengthValue() const { return signalStrengthValue_; }
    const std::string& ctaButtonTitle() const { return ctaButtonTitle_; }

    std::function<void()> onCloseDidPress;

private:
    std::string title_, wlanQualityTitle_, wlanQualityValue_, frequencyTitle_, frequencyValue_, channelTitle_,
        channelValue_, signalStrengthTitle_, signalStrengthValue_, ctaButtonTitle_;
};

}  // namespace kestrune
