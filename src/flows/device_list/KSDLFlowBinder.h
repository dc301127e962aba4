#pragma once
// The flow a model of the device list works for, and the binding of its late answers to that flow. A model is made
// in its flow's code path, where KSFlowScope::current() is its flow; later, work may be asked of it from code that
// runs in another flow's scope: the landing, the list and the details appear again, entered in the ending flow's
// scope, when the teardown of a flow launched over them pops back to them. What a model binds through its binder
// belongs to the model's own flow whatever flow is current: it runs entered in that flow, and not at all once that
// flow has ended (ks_bindWeak, KSBind.h, binds in the flow current where the binding is made).
//
//   class Model : public std::enable_shared_from_this<Model> {
//       const KSDLFlowBinder ownFlow_;                           // made with the model: the flow current then
//       void scheduleRefresh() {                                 // from the screen's will-appear, whichever flow
//           timer_ = platform::Timer::scheduledTimer(5, false, ownFlow_.bind(weak_from_this(),
//               [](Model& self, platform::Timer&) { self.refresh(); }));
//       }
//       void refresh() {
//           KSFlowScope::Entered inFlow(ownFlow_.scope());       // the job made here belongs to the model's flow
//           requester->request(ownFlow_.bind(weak_from_this(), token_, [](Model& self, Answer answer) { ... }));
//       }
//   };
//
// Traps:
// - The binder holds its scope strongly: a model of an ended flow keeps that flow's closed scope, which refuses
//   everything. Made where no scope is current (a model used alone), it binds in none.
// - Main thread only, like the models.
#include <memory>
#include <utility>

#include "gateway/KSBind.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSFlowScope.h"

namespace kestrune {

class KSDLFlowBinder {
public:
    KSDLFlowBinder() : scope_(KSFlowScope::current()) {}

    /// The flow the model works for (null: none).
    const std::shared_ptr<KSFlowScope>& scope() const { return scope_; }

    /// ks_bindWeak(owner, token, fn), bound in the model's flow.
    template <class Owner, class Fn>
    auto bind(std::weak_ptr<Owner> owner, std::shared_ptr<const KSCancelableOperationProtocol> token, Fn fn) const {
        KSFlowScope::Entered inFlow(scope_);
        return ks_bindWeak(std::move(owner), std::move(token), std::move(fn));
    }
    /// ks_bindWeak(owner, fn), bound in the model's flow.
    template <class Owner, class Fn>
    auto bind(std::weak_ptr<Owner> owner, Fn fn) const {
        return bind(std::move(owner), nullptr, std::move(fn));
    }

private:
    std::shared_ptr<KSFlowScope> scope_;
};

}  // namespace kestrune
