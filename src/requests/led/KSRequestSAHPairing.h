#pragma once
// Reads the gateway's extender pairing state.
//
//   auto r = std::make_shared<KSRequestSAHPairing>(connector);
//   ... r->pairingStatus() after success
//
// Trap: the state text is compared exactly ("paired" is Unknown, and still a good answer).
#include <atomic>
#include <cstdint>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

enum KSSAHPairingStatus : std::uint64_t {
    KSSAHPairingStatusUnknown = 0,
    KSSAHPairingStatusIdle = 1,
    KSSAHPairingStatusUnpaired = 2,
    KSSAHPairingStatusPairing = 3,
    KSSAHPairingStatusPaired = 4,
    KSSAHPairingStatusReconnecting = 5,
};

class KSRequestSAHPairing : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestSAHPairing"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    KSSAHPairingStatus pairingStatus() const { return pairingStatus_.load(); }
    static std::string stringFromKSSAHPairingStatus(std::uint64_t status);

private:
    std::atomic<KSSAHPairingStatus> pairingStatus_{KSSAHPairingStatusUnknown};
};

}  // namespace kestrune
