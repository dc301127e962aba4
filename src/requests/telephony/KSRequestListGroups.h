#pragma once
// Reads the gateway's telephony groups ("VoiceService/VoiceApplication:listGroups"); the list is kept as the
// gateway sent it.
//
//   auto r = std::make_shared<KSRequestListGroups>(connector);
//   ... r->groups() (a JSON array, or nullopt) after success
//
// Trap: a "status" that is not a list counts as absent and fails the call.
#include <mutex>
#include <optional>


#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestListGroups : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestListGroups"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::optional<platform::JSON> groups() const;


private:
    mutable std::mutex mutex_;
    platform::JSONRef groups_;
};

}  // namespace kestrune
