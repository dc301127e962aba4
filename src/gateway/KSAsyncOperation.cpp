#include "gateway/KSAsyncOperation.h"

#include "support/KSLogger.h"

namespace kestrune {

KSAsyncOperation::KSAsyncOperation(const std::string& className) { setName(className); }

void KSAsyncOperation::start() {
    auto keepAlive = weak_from_this().lock();
    if (isCancelled()) {
        KSLogDebug("%@: operation was cancelled", name());
        finish();
        return;
    }
    KSLogDebug("%@: starting operation", name());
    if (!isExecuting()) {
        setReady(false);
        setExecuting(true);
        setFinished(false);
    }
    main();
}

void KSAsyncOperation::cancel() {
    platform::Operation::cancel();
    if (finishOnCancel()) finish();
}

void KSAsyncOperation::finish() {
    auto keepAlive = weak_from_this().lock();  // the queue lets go of us once we are finished
    if (isExecuting()) setExecuting(false);
    setFinished(true);
    KSLogDebug("%@: operation finished", name());
}

}  // namespace kestrune
