#pragma once
// The one cancelable interface of the framework: whatever work may answer late is one of these, kept by whoever
// started it and cancelled when its answer is no longer wanted (a newer request replaces it, its screen goes, its
// flow ends). Implemented by a gateway call run on its own (KSRequest), a service job (KSAsyncOperation), a
// pairing listening run, and a cancel token for flow work that is none of these (KSCancelToken).
//
//   std::weak_ptr<KSCancelableOperationProtocol> token = requester->requestStatus(...);   // services hand jobs out
//   if (auto job = token.lock()) job->cancel();                                           // the screen goes
//   ...
//   if (job->isCancelled()) return;            // in the answer's handler: the answer comes too late
//
// cancel() may be called from any thread and more than once; isCancelled() stays true once set. Binding a
// handler to the token (ks_bindWeak, KSBind.h) makes that test for you.
namespace kestrune {

class KSCancelableOperationProtocol {
public:
    virtual ~KSCancelableOperationProtocol() = default;
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};

}  // namespace kestrune
