#pragma once
// Binding a callback to what decides whether it may still run: the one idiom for late answers. A bound callback
// runs only while its owner lives, its token (any KSCancelableOperationProtocol, optional) is not cancelled and
// the flow scope it was bound in is not closed; it runs entered in that scope, so whatever it starts belongs to the
// same flow. Otherwise it does nothing. (Chromium binds a callback to a WeakPtr the same way.)
//
// The scope is the owner's launch: a screen's (KSFlowScope::ofScreen, when it has been shown in a launch), or that
// of an owner that says which it works for (a member `ownFlowScope()` answering a non-null scope: coordinators,
// models); else, with no owner or an owner that does not say, KSFlowScope::current() when bound.
//
//   // instead of: [weak, check](std::int64_t status) { auto self = weak.lock(); if (!self || check->isCancelled())
//   //                                                      return; self->apply(status); }
//   checker->check(ks_bindWeak(weak_from_this(), check_, [](KSHXLandingViewModel& self, std::int64_t status) {
//       self.apply(status);
//   }));
//   platform::DispatchQueue::main()->after(1.0, ks_bindWeak(weak_from_this(), [](Model& self) { self.poll(); }));
//   timer = platform::Timer::scheduledTimer(5, false, ks_bindScoped([self](platform::Timer&) { ... }));
//
// - ks_bindWeak(owner, fn), ks_bindWeak(owner, token, fn): `owner` is a std::weak_ptr or std::shared_ptr (held
//   weakly either way). `fn` takes the owner first (`Owner&`, held strongly while it runs) and then the callback's
//   arguments, or only the callback's arguments.
// - ks_bindScoped(fn), ks_bindScoped(token, fn): no owner; `fn` keeps what it captures.
// The result is a copyable callable taking any arguments and returning nothing: it fits every std::function<void(...)>.
//
// Traps:
// - A bound callback that may not run is dropped without a word: never bind a completion that somebody waits for
//   (a semaphore, a flow waiting for a step), only the handler of an answer that is no longer wanted.
// - The token is held strongly, the owner weakly, the scope weakly (a scope gone counts as closed).
// - Without an owner's scope, the scope is the one current where the binding is made, not where the callback
//   runs: bind where the work starts (in a job, its main() and completions are entered in the job's scope).
#include <memory>
#include "support/KSCallSite.h"
#include <type_traits>
#include <utility>

#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSFlowScope.h"

namespace platform {
class ViewController;
}  // namespace platform

namespace kestrune {

/// The launch `owner` works for, when it says: a screen's, or what its `ownFlowScope()` answers; null otherwise.
template <class Owner>
std::shared_ptr<KSFlowScope> ks_ownersFlowScope(const Owner* owner) {
    if (!owner) return nullptr;
    if constexpr (std::is_base_of_v<platform::ViewController, Owner>) {
        return KSFlowScope::ofScreen(owner);
    } else if constexpr (requires(const Owner& o) { o.ownFlowScope(); }) {
        return owner->ownFlowScope();
    } else {
        return nullptr;
    }
}

/// What a bound callback tests before it runs: its token and the scope it was bound in.
class KSBinding {
public:
    /// Takes `ownersScope`, else KSFlowScope::current() now (`site`: where the callback is bound).
    explicit KSBinding(std::shared_ptr<const KSCancelableOperationProtocol> token,
                       std::shared_ptr<KSFlowScope> ownersScope = nullptr,
                       KSCallSite site = KSCallSite::current())
        : token_(std::move(token)),
          scope_(ownersScope ? std::move(ownersScope) : KSFlowScope::current(site)),
          scoped_(!scope_.expired()) {}

    /// The scope to run in when the callback may run now; `mayRun` false otherwise.
    std::shared_ptr<KSFlowScope> scopeToRunIn(bool& mayRun) const {
        mayRun = false;
        if (token_ && token_->isCancelled()) return nullptr;
        auto scope = scope_.lock();
        if (scoped_ && (!scope || scope->isClosed())) return nullptr;
        mayRun = true;
        return scope;
    }

private:
    std::shared_ptr<const KSCancelableOperationProtocol> token_;
    std::weak_ptr<KSFlowScope> scope_;
    bool scoped_;  // bound in a scope (else in none: it runs in none)
};

namespace detail {
// Whether `fn` takes the owner first.
template <class Owner, class Fn, class... Args>
constexpr bool takesOwner() {
    if constexpr (std::is_void_v<Owner>) {
        return false;
    } else {
        return std::is_invocable_v<Fn&, Owner&, Args...>;
    }
}
}  // namespace detail

/// A callback bound by ks_bindWeak or ks_bindScoped.
template <class Owner, class Fn>
class KSBound {
public:
    KSBound(std::weak_ptr<Owner> owner, bool owned, std::shared_ptr<const KSCancelableOperationProtocol> token, Fn fn,
            KSCallSite site)
        : owner_(std::move(owner)),
          owned_(owned),
          binding_(std::move(token), scopeOf(owner_), site),
          fn_(std::move(fn)) {}

    template <class... Args>
    void operator()(Args&&... args) const {
        std::shared_ptr<Owner> owner = owner_.lock();
        if (owned_ && !owner) return;
        bool mayRun = false;
        auto scope = binding_.scopeToRunIn(mayRun);
        if (!mayRun) return;
        KSFlowScope::Entered entered(std::move(scope));
        if constexpr (detail::takesOwner<Owner, Fn, Args&&...>()) {
            fn_(*owner, std::forward<Args>(args)...);
        } else {
            fn_(std::forward<Args>(args)...);
        }
    }

private:
    static std::shared_ptr<KSFlowScope> scopeOf(const std::weak_ptr<Owner>& owner) {
        if constexpr (std::is_void_v<Owner>) {
            return nullptr;
        } else {
            return ks_ownersFlowScope<Owner>(owner.lock().get());
        }
    }

    std::weak_ptr<Owner> owner_;
    bool owned_;
    KSBinding binding_;
    mutable Fn fn_;
};

// `site` (filled in where the callback is bound) is named if its scope has to be guessed.
template <class Owner, class Fn>
KSBound<Owner, Fn> ks_bindWeak(std::weak_ptr<Owner> owner, std::shared_ptr<const KSCancelableOperationProtocol> token,
                               Fn fn, KSCallSite site = KSCallSite::current()) {
    return KSBound<Owner, Fn>(std::move(owner), true, std::move(token), std::move(fn), site);
}

template <class Owner, class Fn>
KSBound<Owner, Fn> ks_bindWeak(const std::shared_ptr<Owner>& owner,
                               std::shared_ptr<const KSCancelableOperationProtocol> token, Fn fn,
                               KSCallSite site = KSCallSite::current()) {
    return KSBound<Owner, Fn>(owner, true, std::move(token), std::move(fn), site);
}

template <class Owner, class Fn>
KSBound<Owner, Fn> ks_bindWeak(std::weak_ptr<Owner> owner, Fn fn,
                               KSCallSite site = KSCallSite::current()) {
    return KSBound<Owner, Fn>(std::move(owner), true, nullptr, std::move(fn), site);
}

template <class Owner, class Fn>
KSBound<Owner, Fn> ks_bindWeak(const std::shared_ptr<Owner>& owner, Fn fn,
                               KSCallSite site = KSCallSite::current()) {
    return KSBound<Owner, Fn>(owner, true, nullptr, std::move(fn), site);
}

/// No owner: the callback runs while the token (optional) is not cancelled and its scope is not closed.
template <class Fn>
KSBound<void, Fn> ks_bindScoped(std::shared_ptr<const KSCancelableOperationProtocol> token, Fn fn,
                                KSCallSite site = KSCallSite::current()) {
    return KSBound<void, Fn>({}, false, std::move(token), std::move(fn), site);
}

template <class Fn>
KSBound<void, Fn> ks_bindScoped(Fn fn, KSCallSite site = KSCallSite::current()) {
    return KSBound<void, Fn>({}, false, nullptr, std::move(fn), site);
}

}  // namespace kestrune
