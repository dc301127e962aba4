#pragma once
// Reads the gateway's device information ("DeviceInfo:get"). Nothing is kept beyond the logged answer: the
// call answers whether the gateway gave a "status".
//
//   auto r = std::make_shared<KSRequestDeviceInfo>(connector);
#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestDeviceInfo : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestDeviceInfo"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;
};

}  // namespace kestrune
