#include "requests/common/KSRequestWANStatus.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestWANStatus::KSRequestWANStatus(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                       double customHttpTimeout)
    : KSRequest(std::move(connector), retryPolicy, customHttpTimeout) {
    registerProperty("ipAddress", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        ipAddress_ = platform::stringValue(v);
    });
}

std::optional<std::string> KSRequestWANStatus::ipAddress() const {
    std::lock_guard lock(mutex_);
    return ipAddress_;
}

KSWanLinktype KSRequestWANStatus::wanLinktype() const {
    std::lock_guard lock(mutex_);
    return wanLinktype_;
}

std::optional<platform::URLRequest> KSRequestWANStatus::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NMC:getWANStatus"), emptyParametersDict());
}

bool KSRequestWANStatus::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    if (!KSRequestCatalogue::flagValue(KSRequestCatalogue::flagMember(status))) {
        KSLogInfo("Status is false, can't process response");
        return false;
    }
    if (!parseStringValue(platform::objectForKeyList(response, {"data", "IPAddress"}), "ipAddress")) {
        KSLogInfo("Could not retrieve WAN status info");
        return false;
    }
    KSWanLinktype type = KSWanLinktypeUnknown;
    const auto linkType = platform::stringValue(platform::objectForKeyList(response, {"data", "LinkType"}));
    if (linkType == "ethernet") type = KSWanLinktypeFiber;
    else if (linkType == "dsl") type = KSWanLinktypeDSL;
    else if (linkType == "vdsl") type = KSWanLinktypeVDSL;
    else if (linkType == "g.fast") type = KSWanLinktypeGFast;
    {
        std::lock_guard lock(mutex_);
        wanLinktype_ = type;
    }
    KSLogDebug("WAN IPv4 address: %@", ipAddress());
    KSLogDebug("WAN link type: %@", stringFromKSWanLinktype(type));
    return true;
}

std::string KSRequestWANStatus::stringFromKSWanLinktype(std::uint64_t type) {
    switch (type) {
        case KSWanLinktypeUnknown: return "KSWanLinktypeUnknown";
        case KSWanLinktypeFiber: return "KSWanLinktypeFiber";
        case KSWanLinktypeDSL: return "KSWanLinktypeDSL";
        case KSWanLinktypeVDSL: return "KSWanLinktypeVDSL";
        case KSWanLinktypeGFast: return "KSWanLinktypeGFast";
        default: return "KSWanLinktypeUnknown";
    }
}

}  // namespace kestrune
