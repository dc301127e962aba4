#pragma once
// Asks the gateway to unmount one storage device by its "id" (operator platform call).
//
//   auto r = std::make_shared<KSRequestUnmountUSB>(connector, *disk.diskID());
//
// Traps: the id travels as a JSON string in the body, whatever characters it holds. Only an inner code of 200
// succeeds; any other code (403, 404, 500) or none is a refusal and fails the call.
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestUnmountUSB : public KSRequest {
public:
    KSRequestUnmountUSB(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, std::string deviceID);
    KSRequestUnmountUSB(std::shared_ptr<KSGatewayConnector> connector, std::string deviceID);
    const char* className() const override { return "KSRequestUnmountUSB"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const std::string& deviceID() const { return deviceID_; }

private:
    const std::string deviceID_;
};

}  // namespace kestrune
