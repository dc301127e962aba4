#include "requests/common/KSRequestDeviceList.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestDeviceList::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    const auto body = KSRequestCatalogue::serviceBody(
        "Devices", "get",
        {{"expression", "hgw or ((lan or usb or handset) and not (sip or self or zph_hidden or sysbus))"}});
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

bool KSRequestDeviceList::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    return KSRequestCatalogue::statusMember(response) != nullptr;
}

}  // namespace kestrune
