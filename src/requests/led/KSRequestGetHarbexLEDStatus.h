#pragma once
// Reads whether the gateway's status LED switches itself off after a while.
//
//   auto r = std::make_shared<KSRequestGetHarbexLEDStatus>(connector);
//   ... r->autoSwitchOff() after success
//
// Trap: "status"."AutoSwitchOff" must be there ({"status":{}} fails).
#include <atomic>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestGetHarbexLEDStatus : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestGetHarbexLEDStatus"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    bool autoSwitchOff() const { return autoSwitchOff_.load(); }

private:
    std::atomic<bool> autoSwitchOff_{false};
};

}  // namespace kestrune
