#pragma once
// A call that switches WPS on or off.
//
//   auto r = std::make_shared<KSRequestSetWPS>(connector, true);
//
// Trap: the flag goes out as the text "true"/"false"; a "status" of exactly false fails the call.
#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestSetWPS : public KSRequest {
public:
    KSRequestSetWPS(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, bool enableWPS);
    KSRequestSetWPS(std::shared_ptr<KSGatewayConnector> connector, bool enableWPS);
    const char* className() const override { return "KSRequestSetWPS"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    bool enableWPS() const { return enableWPS_; }

private:
    const bool enableWPS_;
};

}  // namespace kestrune
