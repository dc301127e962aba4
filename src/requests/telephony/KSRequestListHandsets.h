#pragma once
// Reads the gateway's telephony handsets ("VoiceService/VoiceApplication:listHandsets"); the list is kept as the
// gateway sent it.
//
//   auto r = std::make_shared<KSRequestListHandsets>(connector);
//   ... r->handsets() (a JSON array, or nullopt) after success
//
// Trap: a "status" that is not a list counts as absent and fails the call.
#include <mutex>
#include <optional>
#include <vector>

#include "requests/telephony/KSHandset.h"

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestListHandsets : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestListHandsets"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::optional<platform::JSON> handsets() const;
    /// The FXS and DECT handsets whose "enable" is "Enabled", in the answer's order; empty without data.
    std::vector<KSHandset> allActiveHandsets() const;

private:
    mutable std::mutex mutex_;
    platform::JSONRef handsets_;
};

}  // namespace kestrune
