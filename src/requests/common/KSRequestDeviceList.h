#pragma once
// Reads the gateway's device list (gateway, LAN, USB and handset devices, without hidden and internal ones).
// Nothing is kept beyond the logged answer: the call answers whether the gateway gave a "status".
//
//   auto r = std::make_shared<KSRequestDeviceList>(connector);
#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestDeviceList : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestDeviceList"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;
};

}  // namespace kestrune
