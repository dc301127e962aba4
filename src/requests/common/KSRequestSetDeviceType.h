#pragma once
// Sets the device type (icon key such as "laptop", see KSDeviceIconsCache) of one device by its key.
//
//   auto r = std::make_shared<KSRequestSetDeviceType>(connector, nodeKey, "printer");
//
// Traps: the key goes into "Devices.Device.<key>" literally; the type sits two "parameters" levels deep; the
// call succeeds only when "status" reads true.
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestSetDeviceType : public KSRequest {
public:
    KSRequestSetDeviceType(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                           std::string deviceKey, std::string deviceType);
    KSRequestSetDeviceType(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey, std::string deviceType);
    const char* className() const override { return "KSRequestSetDeviceType"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const std::string& deviceKey() const { return deviceKey_; }
    const std::string& deviceType() const { return deviceType_; }

private:
    const std::string deviceKey_;
    const std::string deviceType_;
};

}  // namespace kestrune
