#pragma once
// Reads the manufacturer and model name of the device with a UUID key ("Devices.Device.uuid:<uuid>").
//
//   auto r = std::make_shared<KSRequestDeviceDetailsUUID>(connector, "7d2c4e10-...");
//   ... r->manufacturer(), r->modelName() after success
//
// Trap: the UUID goes into the service name literally; both members must be strings or the call fails.
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestDeviceDetailsUUID : public KSRequest {
public:
    KSRequestDeviceDetailsUUID(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                               std::string deviceUUID);
    KSRequestDeviceDetailsUUID(std::shared_ptr<KSGatewayConnector> connector, std::string deviceUUID);
    const char* className() const override { return "KSRequestDeviceDetailsUUID"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const std::string& deviceUUID() const { return deviceUUID_; }
    std::optional<std::string> manufacturer() const;
    std::optional<std::string> modelName() const;

private:
    const std::string deviceUUID_;
    mutable std::mutex mutex_;
    std::optional<std::string> manufacturer_;
    std::optional<std::string> modelName_;
};

}  // namespace kestrune
