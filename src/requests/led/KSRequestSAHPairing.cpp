#include "requests/led/KSRequestSAHPairing.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestSAHPairing::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("SAHPairing:get"), emptyParametersDict());
}

bool KSRequestSAHPairing::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    const auto text = platform::stringValue(platform::member(status, "Status"));
    KSSAHPairingStatus value = KSSAHPairingStatusUnknown;
    if (text == "Idle") value = KSSAHPairingStatusIdle;
    else if (text == "Unpaired") value = KSSAHPairingStatusUnpaired;
    else if (text == "Pairing") value = KSSAHPairingStatusPairing;
    else if (text == "Paired") value = KSSAHPairingStatusPaired;
    else if (text == "Reconnecting") value = KSSAHPairingStatusReconnecting;
    pairingStatus_ = value;
    KSLogDebug("Status: %@", stringFromKSSAHPairingStatus(value));
    return true;
}

std::string KSRequestSAHPairing::stringFromKSSAHPairingStatus(std::uint64_t status) {
    switch (status) {
        case KSSAHPairingStatusUnknown: return "KSSAHPairingStatusUnknown";
        case KSSAHPairingStatusIdle: return "KSSAHPairingStatusIdle";
        case KSSAHPairingStatusUnpaired: return "KSSAHPairingStatusUnpaired";
        case KSSAHPairingStatusPairing: return "KSSAHPairingStatusPairing";
        case KSSAHPairingStatusPaired: return "KSSAHPairingStatusPaired";
        case KSSAHPairingStatusReconnecting: return "KSSAHPairingStatusReconnecting";
        default: return "KSSAHPairingStatusUnknown";
    }
}

}  // namespace kestrune
