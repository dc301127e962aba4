#include "sweep/SweepKnownFaults.h"

namespace sweep {

const std::vector<KnownFault>& knownFaults() {
    // Empty: every fault the sweep found is mended. A fault found later is listed here with the cases that show
    // it until it is mended.
    static const std::vector<KnownFault> faults = {};
    return faults;
}

const KnownFault* knownFaultOf(const std::string& caseName) {
    for (const auto& fault : knownFaults())
        for (const char* name : fault.cases)
            if (caseName == name) return &fault;
    return nullptr;
}

}  // namespace sweep
