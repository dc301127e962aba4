#include "sweep/SweepKnownFaults.h"

namespace sweep {

const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> faults = {};
    return faults;
}

const char* knownFaultOf(const std::string& caseName) {
    for (const auto& fault : knownFaults())
        for (const char* name : fault.cases)
            if (caseName == name) return fault.fault;
    return nullptr;
}

}  // namespace sweep
