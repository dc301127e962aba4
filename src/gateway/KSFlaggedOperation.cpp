#include "gateway/KSFlaggedOperation.h"

#include "support/KSLogger.h"
#include "support/KSText.h"

namespace kestrune {

void KSFlaggedOperation::setFlag(std::atomic<bool>& flag, bool value, const char* what) {
    auto keepAlive = weak_from_this().lock();  // the queue may let go of us when we finish
    if (flag.exchange(value) == value) return;
    stateDidChange();
    KSLogDebug("%@: operation is %s: %@", name(), what, ks_stringFromBool(value));
}

void KSFlaggedOperation::setReady(bool value) { setFlag(ready_, value, "ready"); }
void KSFlaggedOperation::setExecuting(bool value) { setFlag(executing_, value, "executing"); }
void KSFlaggedOperation::setFinished(bool value) { setFlag(finished_, value, "finished"); }

}  // namespace kestrune
