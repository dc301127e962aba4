#include "gateway/KSAsyncOperation.h"

#include "gateway/KSRequest.h"
#include "support/KSLogger.h"

namespace kestrune {

KSAsyncOperation::KSAsyncOperation(const std::string& className, KSCallSite site)
    : scope_(KSFlowScope::current(site)) {
    setName(className);
}

KSAsyncOperation::~KSAsyncOperation() {
    // A job dropped without finishing (its queue gone) must not keep a flow's end waiting.
    if (heldWrite_) heldWrite_->endWrite();
}

std::shared_ptr<KSFlowScope> KSAsyncOperation::flowScope() const {
    if (isHostQuery()) return nullptr;
    std::lock_guard lock(requestsMutex_);
    return scope_;
}

void KSAsyncOperation::setFlowScope(std::shared_ptr<KSFlowScope> scope) {
    std::lock_guard lock(requestsMutex_);
    scope_ = std::move(scope);
}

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
    KSFlowScope::Entered entered(flowScope());
    main();
}

void KSAsyncOperation::cancel() {
    platform::Operation::cancel();
    std::vector<std::weak_ptr<KSRequest>> requests;
    {
        std::lock_guard lock(requestsMutex_);
        requests.swap(requests_);
    }
    for (const auto& weak : requests)
        if (auto request = weak.lock()) request->cancelRequest();
    if (finishOnCancel()) finish();
}

void KSAsyncOperation::finish() {
    auto keepAlive = weak_from_this().lock();  // the queue lets go of us once we are finished
    // A second finish changes no flag (the setters skip an unchanged value) but logs its line again.
    if (isExecuting()) setExecuting(false);
    setFinished(true);
    KSLogDebug("%@: operation finished", name());
    std::shared_ptr<KSFlowScope> held;
    {
        std::lock_guard lock(requestsMutex_);
        held = std::move(heldWrite_);
    }
    if (held) held->endWrite();
}

bool KSAsyncOperation::holdFlowWrite() {
    auto scope = flowScope();
    if (!scope || !scope->beginWrite()) return false;
    std::lock_guard lock(requestsMutex_);
    if (heldWrite_) {  // held already: one count per job
        scope->endWrite();
        return true;
    }
    heldWrite_ = std::move(scope);
    return true;
}

void KSAsyncOperation::performRequest(const std::shared_ptr<KSRequest>& request,
                                      std::function<void(std::int64_t result)> completion) {
    if (!request) return;
    request->setHostQuery(isHostQuery());
    request->setFlowScope(flowScope());
    bool cancelled = false;
    {
        std::lock_guard lock(requestsMutex_);
        std::erase_if(requests_, [](const std::weak_ptr<KSRequest>& weak) { return weak.expired(); });
        requests_.push_back(request);
        cancelled = isCancelled();  // under the lock: a cancel either sees the request or is seen here
    }
    if (cancelled) request->cancelRequest();
    std::weak_ptr<KSAsyncOperation> weakSelf = std::static_pointer_cast<KSAsyncOperation>(shared_from_this());
    request->performRequestWithCompletion([weakSelf, completion](std::int64_t result) {
        auto self = weakSelf.lock();
        if (!self) return;  // released by its queue: nobody waits for the answer
        if (self->isCancelled()) {
            KSLogDebug("%@: dropping the answer of a cancelled operation", self->name());
            self->finish();
            return;
        }
        if (completion) completion(result);
    });
}

}  // namespace kestrune
