#pragma once
// Lists the storage devices plugged into the gateway (operator platform call).
//
//   auto r = std::make_shared<KSRequestDevicesUSB>(connector, KSRequestRetryPolicyNone);
//   ... r->usbDevices() (nullopt until a good answer) after success
//
// Trap: the answer's "status" is a JSON text parsed again; its own "status" must be 200 and its "data" a list.
#include <mutex>
#include <optional>
#include <vector>

#include "gateway/KSRequest.h"
#include "requests/usb/KSUSBDevice.h"

namespace kestrune {

class KSRequestDevicesUSB : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestDevicesUSB"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::optional<std::vector<KSUSBDevice>> usbDevices() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::vector<KSUSBDevice>> usbDevices_;
};

}  // namespace kestrune
