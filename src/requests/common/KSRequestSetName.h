#pragma once
// Renames one device of the home network (a topology node or a handset) by its key.
//
//   auto r = std::make_shared<KSRequestSetName>(connector, "3C:58:5D:10:20:01", "Living room");
//   r->performRequestWithCompletion([r](std::int64_t result) { ok = result == KSRequestResultSucceeded; });
//
// Traps: the key goes into the service name "Devices.Device.<key>" literally; the name sits two "parameters"
// levels deep. A "status" of JSON null means the rename was done (handsets answer so); false fails.
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestSetName : public KSRequest {
public:
    KSRequestSetName(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, std::string deviceKey,
                     std::string deviceName);
    KSRequestSetName(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey, std::string deviceName);
    const char* className() const override { return "KSRequestSetName"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const std::string& deviceKey() const { return deviceKey_; }
    const std::string& deviceName() const { return deviceName_; }

private:
    const std::string deviceKey_;
    const std::string deviceName_;
};

}  // namespace kestrune
