#pragma once
// Sets the brightness of an extender's status LED.
//
//   auto r = std::make_shared<KSRequestSetMeshelBrightness>(connector, nodeKey, 60);
//
// Traps: the node key becomes one percent-encoded path segment of
// "/sysbus/Devices/Device/<key>/SSW/LED/Status:set" (a key with "/" or "?" cannot change the path); the call
// succeeds only when "status" reads true.
#include <cstdint>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestSetMeshelBrightness : public KSRequest {
public:
    KSRequestSetMeshelBrightness(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                 std::string deviceKey, std::int64_t brightness);
    KSRequestSetMeshelBrightness(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey,
                                 std::int64_t brightness);
    const char* className() const override { return "KSRequestSetMeshelBrightness"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const std::string& deviceKey() const { return deviceKey_; }
    std::int64_t brightness() const { return brightness_; }

private:
    const std::string deviceKey_;
    const std::int64_t brightness_;
};

}  // namespace kestrune
