#pragma once
// The flow scope an object of a flow belongs to: the one current when the object was made (a flow's models and
// helpers are made while its coordinators start or act, entered in the scope of its launch). Work the object
// starts is entered in that scope first, and the callbacks it binds are bound in it, so the requests and jobs it
// starts, the analytics it reports and its late answers belong to its own flow, whichever flow's code asked for
// the work.
//
//   class Model : public std::enable_shared_from_this<Model> {
//       const KSOwnFlowScope ownFlow_;                              // taken when the model is made
//   };
//   void Model::refresh() {                                         // from the screen's will-appear, whichever flow
//       KSOwnFlowScope::Entered inFlow(ownFlow_);                   // the jobs made here belong to the model's flow
//       requester->request(ownFlow_.bind(weak_from_this(), token_, [](Model& self, Answer answer) { ... }));
//       timer_ = platform::Timer::scheduledTimer(5, false, ownFlow_.bind(weak_from_this(),
//           [](Model& self, platform::Timer&) { self.refresh(); }));
//   }
//
// Why: a screen's appearance is not always its own flow's code. When a flow launched over another ends (its Back
// pop, a back swipe, its teardown's pop), the older flow's screens appear again while the newer flow's scope is
// current or entered: a request started there would be refused with the ending flow, and a wait bound there
// dropped once that flow has closed.
//
// Traps:
// - An object made in no scope (services and models used alone, in tests) enters nothing and binds as
//   ks_bindWeak does where it is called.
// - The scope is held as long as the object: an object of an ended flow keeps that flow's closed scope, which
//   refuses what starts in it and runs none of its bound callbacks.
// - Main thread only, like the models.
#include <memory>
#include <optional>
#include "support/KSCallSite.h"
#include <utility>

#include "gateway/KSBind.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSFlowScope.h"

namespace kestrune {

class KSOwnFlowScope {
public:
    /// `site`: the constructor of the object that holds it, named if its scope has to be guessed.
    explicit KSOwnFlowScope(KSCallSite site = KSCallSite::current())
        : scope_(KSFlowScope::current(site)) {}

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

    /// ks_bindWeak(owner, token, fn), bound in the object's scope.
    template <class Owner, class Fn>
    auto bind(std::weak_ptr<Owner> owner, std::shared_ptr<const KSCancelableOperationProtocol> token, Fn fn) const {
        Entered inFlow(*this);
        return ks_bindWeak(std::move(owner), std::move(token), std::move(fn));
    }
    /// ks_bindWeak(owner, fn), bound in the object's scope.
    template <class Owner, class Fn>
    auto bind(std::weak_ptr<Owner> owner, Fn fn) const {
        return bind(std::move(owner), nullptr, std::move(fn));
    }

private:
    std::shared_ptr<KSFlowScope> scope_;
};

}  // namespace kestrune
