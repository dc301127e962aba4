#pragma once
// The flow scope an object of a flow belongs to: the one current when the object was made (a flow's models are
// made while its coordinators start, entered in the scope of the launch). Work the object starts is entered in
// that scope first, so the requests and jobs it starts, the analytics it reports and the callbacks it binds
// (ks_bindWeak, gateway/KSBind.h) belong to its own flow, whichever flow's code asked for the work.
//
//   class Model {
//       KSOwnFlowScope flowScope_;                       // a member: taken when the model is made
//   };
//   void Model::refresh() {
//       KSOwnFlowScope::Entered entered(flowScope_);     // what starts here belongs to the model's flow
//       timer_ = platform::Timer::scheduledTimer(5, false, ks_bindWeak(weak_from_this(), ...));
//   }
//
// Why: a screen's appearance is not always its own flow's code. When a flow launched over another ends, its
// teardown pops back to the older flow's screen entered in its own, ending scope, so the older screen's
// viewWillAppear runs there: a request started there would be refused with the ending flow, and a wait bound
// there dropped once that flow has closed.
//
// Traps:
// - An object made in no scope (services and models used alone, in tests) enters nothing: current() stays as it is.
// - The scope is held as long as the object: entering a scope whose flow has ended refuses what starts in it.
#include <memory>
#include <optional>

#include "gateway/KSFlowScope.h"

namespace kestrune {

class KSOwnFlowScope {
public:
    KSOwnFlowScope() : scope_(KSFlowScope::current()) {}

    /// The scope taken when the object was made; null when it was made in none.
    const std::shared_ptr<KSFlowScope>& scope() const { return scope_; }

    /// Enters the object's scope on this thread for its own lifetime; nothing when the object has none.
    class Entered {
    public:
        explicit Entered(const KSOwnFlowScope& own) {
            if (own.scope_) entered_.emplace(own.scope_);
        }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;

    private:
        std::optional<KSFlowScope::Entered> entered_;
    };

private:
    std::shared_ptr<KSFlowScope> scope_;
};

}  // namespace kestrune
