#pragma once
// Reads the WAN bit rates: the fibre rate of "eth0" and the DSL up- and downstream rates of "dsl0" (or, when
// "dsl0" lacks either, both of "dsl_sfp"). A missing rate is NSNotFound (INT64_MAX).
//
//   auto r = std::make_shared<KSRequestGetWANSpeed>(connector);
//   ... r->fiberBitRate() != KSNotFound ...
#include <atomic>
#include <cstdint>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestGetWANSpeed : public KSRequest {
public:
    static constexpr std::int64_t kNotFound = INT64_MAX;

    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestGetWANSpeed"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::int64_t fiberBitRate() const { return fiberBitRate_.load(); }
    std::int64_t upstreamDSLBitRate() const { return upstreamDSLBitRate_.load(); }
    std::int64_t downstreamDSLBitRate() const { return downstreamDSLBitRate_.load(); }

private:
    std::atomic<std::int64_t> fiberBitRate_{kNotFound};
    std::atomic<std::int64_t> upstreamDSLBitRate_{kNotFound};
    std::atomic<std::int64_t> downstreamDSLBitRate_{kNotFound};
};

}  // namespace kestrune
