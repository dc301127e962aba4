#pragma once
// Cases of the sweep that fail today, each with the fault it shows. The sweep expects them to fail, and fails
// when one passes: the fault has been mended, and its line goes.
#include <string>
#include <vector>

namespace sweep {

struct KnownFault {
    const char* fault;              // what goes wrong, in a few words
    std::vector<const char*> cases; // the case names (without the test's prefix)
};

const std::vector<KnownFault>& knownFaults();
/// The fault a case is known to show, or null.
const char* knownFaultOf(const std::string& caseName);

}  // namespace sweep
