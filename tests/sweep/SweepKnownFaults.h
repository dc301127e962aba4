#pragma once
// Cases of the sweep that fail on today's library, each with the fault it shows. The sweep expects a listed
// case to fail and fails it when it passes: the fault has been mended, and its line goes. A fault that shows
// only on some runs (a race between threads in the library) is listed as sometimes: its cases may pass.
#include <string>
#include <vector>

namespace sweep {

struct KnownFault {
    const char* fault;               // what goes wrong, in a few words
    bool sometimes;                  // a race: the listed cases fail on some runs only
    const char* shows;               // every violation of a listed case holds this text (no other fault hides)
    std::vector<const char*> cases;  // case names, as after "EndsOnceAndCleanly/"
};

const std::vector<KnownFault>& knownFaults();
/// The known fault a case shows, or null.
const KnownFault* knownFaultOf(const std::string& caseName);

}  // namespace sweep
