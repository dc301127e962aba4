#include "flows/wifi_test/KSWTAdditionalInfoViewModel.h"

#include "platform/foundation/Bundle.h"
#include "support/KSFormat.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

KSWTAdditionalInfoViewModel::KSWTAdditionalInfoViewModel(const std::shared_ptr<KSTopologyNode>& node)
    : title_(text("wlanTestAdditionalInfoTitle")),
      wlanQualityTitle_(text("wlanTestAdditionalInfoQuality")),
      wlanQualityValue_(node ? signalQualityStringForNode(*node) : "-"),
      frequencyTitle_(text("wlanTestAdditionalInfoFrequency")),
      frequencyValue_(node ? frequencyStringFrom(node->wlanRange()) : "-"),
      channelTitle_(text("wlanTestAdditionalInfoChannel")),
      channelValue_(node ? channelStringForValue(node->wlanChannel()) : "-"),
      signalStrengthTitle_(text("wlanTestAdditionalInfoStrength")),
      signalStrengthValue_(node ? signalStrengthStringForNode(*node) : "-"),
      ctaButtonTitle_(text("wlanTestAdditionalInfoCloseButtonTitle")) {}

std::int64_t KSWTAdditionalInfoViewModel::normalizedSignalQualityFrom(std::int64_t signalQuality) {
    return signalQuality == 0 ? 1 : signalQuality;
}

std::optional<std::string> KSWTAdditionalInfoViewModel::mapSignalQuality(std::int64_t signalQuality) {
    switch (signalQuality) {
        case 1: return text("wlanTestAdditionalInfoQualityExcellent");
        case 2: return text("wlanTestAdditionalInfoQualityGood");
        case 3: return text("wlanTestAdditionalInfoQualityWeak");
        default: return std::nullopt;
    }
}

std::string KSWTAdditionalInfoViewModel::signalQualityStringForNode(const KSTopologyNode& node) {
    return mapSignalQuality(normalizedSignalQualityFrom(node.wlanTestSignalQuality())).value_or("-");
}

std::string KSWTAdditionalInfoViewModel::signalStrengthStringForNode(const KSTopologyNode& node) {
    if (!mapSignalQuality(node.wlanTestSignalQuality())) return "-";
    return KSFormat("%ld dBm", node.wlanSignalStrength());
}

std::string KSWTAdditionalInfoViewModel::frequencyStringFrom(std::uint64_t wlanRange) {
    switch (wlanRange) {
        case KSTopologyNodeWLANRange24ghz: return text("2.4 GHz");
        case KSTopologyNodeWLANRange5ghz: return text("5 GHz");
        default: return "-";
    }
}

std::string KSWTAdditionalInfoViewModel::channelStringForValue(std::int64_t channel) {
    if (channel == NSNotFound) return "-";
    return KSFormat("%ld", channel);
}

}  // namespace kestrune
