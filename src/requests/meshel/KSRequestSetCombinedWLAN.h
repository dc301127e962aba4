#pragma once
// A call that switches the gateway's combined 2.4/5 GHz Wi-Fi view on or off.
//
//   auto r = std::make_shared<KSRequestSetCombinedWLAN>(connector, true);
//
// Trap: the flag goes out as the text "true"/"false"; a "status" of exactly false fails the call.
#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestSetCombinedWLAN : public KSRequest {
public:
    KSRequestSetCombinedWLAN(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, bool combined);
    KSRequestSetCombinedWLAN(std::shared_ptr<KSGatewayConnector> connector, bool combined);
    const char* className() const override { return "KSRequestSetCombinedWLAN"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    bool combined() const { return combined_; }

private:
    const bool combined_;
};

}  // namespace kestrune
