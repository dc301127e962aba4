#include "requests/usb/KSRequestDevicesUSB.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestDevicesUSB::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    const auto body = KSRequestCatalogue::serviceBody(KSRequestCatalogue::kStorageService, "list");
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

std::optional<std::vector<KSUSBDevice>> KSRequestDevicesUSB::usbDevices() const {
    std::lock_guard lock(mutex_);
    return usbDevices_;
}

bool KSRequestDevicesUSB::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const auto inner = KSRequestCatalogue::operatorInnerAnswer(response);
    if (!inner) return false;
    const platform::JSON* code = platform::member(*inner, "status");
    if (!code || !(code->is_number() || code->is_string()) || platform::integerValue(code) != 200) {
        KSLogInfo("Can't handle non-200 status code");
        return false;
    }
    const platform::JSON* data = platform::arrayValue(platform::member(*inner, "data"));
    if (!data) {
        KSLogInfo("data key not found");
        return false;
    }
    std::vector<KSUSBDevice> devices;
    for (const auto& object : *data) {
        KSLogDebug("Attache device found: %@", KSRequestCatalogue::dump(object));
        devices.emplace_back(object);
    }
    const auto count = devices.size();
    {
        std::lock_guard lock(mutex_);
        usbDevices_ = std::move(devices);
    }
    KSLogDebug("Found %lu devices", count);
    return true;
}

}  // namespace kestrune
