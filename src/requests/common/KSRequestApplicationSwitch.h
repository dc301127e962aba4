#pragma once
// Reads the access points' power-management mode ("application switch"): On or Off.
//
//   auto r = std::make_shared<KSRequestApplicationSwitch>(connector, KSRequestRetryPolicyNone);
//   r->performRequestWithCompletion([r](std::int64_t result) { if (result == 0) use(r->state()); });
//
// Trap: the answer must hold "status" true; the mode is read from the top-level "data"."mode" ("ON" is On,
// everything else, absence included, is Off).
#include <atomic>
#include <cstdint>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

enum KSApplicationSwitchState : std::uint64_t {
    KSApplicationSwitchStateOff = 0,
    KSApplicationSwitchStateOn = 1,
};

class KSRequestApplicationSwitch : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestApplicationSwitch"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    KSApplicationSwitchState state() const { return state_.load(); }
    static std::string stringFromKSApplicationSwitchState(std::uint64_t state);

private:
    std::atomic<KSApplicationSwitchState> state_{KSApplicationSwitchStateOff};
};

}  // namespace kestrune
