#pragma once
// Reads the gateway's telephony trunks ("VoiceService/VoiceApplication:listTrunks"); the list is kept as the
// gateway sent it.
//
//   auto r = std::make_shared<KSRequestListTrunks>(connector);
//   ... r->trunks() (a JSON array, or nullopt) after success
//
// Trap: a "status" that is not a list counts as absent and fails the call.
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestListTrunks : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestListTrunks"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::optional<platform::JSON> trunks() const;
    /// The directory number of the first trunk line named `line` (trunks, then lines, in order); "" when
    /// there is none, when its number is the text "null", or without data.
    std::string directoryNumberForLine(const std::string& line) const;

private:
    mutable std::mutex mutex_;
    platform::JSONRef trunks_;
};

}  // namespace kestrune
