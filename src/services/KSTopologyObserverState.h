#pragma once
// The state of a polling observer (the topology observer and the handset observer): idle after init and after
// stop, running while polling, failed after a failed cycle until started again.
#include <cstdint>

namespace kestrune {

enum KSTopologyObserverState : std::int64_t {
    KSTopologyObserverStateIdle = 0,
    KSTopologyObserverStateRunning = 1,
    KSTopologyObserverStateFailed = 2,
};

}  // namespace kestrune
