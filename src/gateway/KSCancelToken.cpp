#include "gateway/KSCancelToken.h"

namespace kestrune {

void KSCancelToken::cancel() {
    cancelled_ = true;
    std::shared_ptr<KSCancelableOperationProtocol> job;
    {
        std::lock_guard lock(mutex_);
        job = job_.lock();
        job_.reset();
    }
    if (job) job->cancel();
}

void KSCancelToken::track(const std::shared_ptr<KSCancelableOperationProtocol>& job) {
    {
        std::lock_guard lock(mutex_);
        job_ = job;
    }
    if (job && isCancelled()) cancel();
}

std::shared_ptr<KSCancelableOperationProtocol> KSCancelToken::job() const {
    std::lock_guard lock(mutex_);
    return job_.lock();
}

void KSCancelToken::untrack() {
    std::lock_guard lock(mutex_);
    job_.reset();
}

}  // namespace kestrune
