#include "requests/common/KSRequestDeviceInfo.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestDeviceInfo::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("DeviceInfo:get"), emptyParametersDict());
}

bool KSRequestDeviceInfo::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    return KSRequestCatalogue::statusMember(response) != nullptr;
}

}  // namespace kestrune
