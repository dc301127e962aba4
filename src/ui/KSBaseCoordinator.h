#pragma once
// The base of every step of every flow. A coordinator builds its screens, shows them through its view
// presenter and ends by calling its own `finishFlow` callback (each concrete coordinator declares it with the
// argument that is that step's result). The base keeps only the list of running child coordinators.
//
//   auto child = std::make_shared<KSRenameStep>(presenter, services);
//   std::weak_ptr<Parent> weakSelf = self;
//   std::weak_ptr<KSRenameStep> weakChild = child;
//   child->finishFlow = [weakSelf, weakChild](std::optional<std::string> name) {
//       auto self = weakSelf.lock();
//       if (!self) return;
//       self->removeChildCoordinator(weakChild.lock());
//       ...
//   };
//   addChildCoordinator(child);   // the parent holds the child while it runs
//   child->start();
//
// Traps:
// - Set `finishFlow` before `start`; capture the parent and the child weakly in it (the parent holds the
//   child, the child holds its callback: a strong capture is a cycle).
// - Children are compared by identity: adding the same object twice keeps one entry.
// - childCoordinators() answers a copy; it does not change when the list changes later.
// - Make coordinators with std::make_shared: weakFromThis() needs the shared owner.
//
// A coordinator works for the launch it was made in (KSFlowScope::current() when made: coordinators are made while
// their flow's screens, callbacks and completions run, entered in its scope); ownFlowScope() answers it, and the
// callbacks it binds with ks_bindWeak run in it.
#include <memory>
#include "support/KSCallSite.h"
#include <vector>

#include "gateway/KSFlowScope.h"

namespace kestrune {

/// Anything that can be started as a step of a flow.
class KSCoordinator {
public:
    virtual ~KSCoordinator() = default;
    virtual void start() = 0;
};

class KSBaseCoordinator : public KSCoordinator, public std::enable_shared_from_this<KSBaseCoordinator> {
public:
    /// `site`: the concrete coordinator's constructor, named if its scope has to be guessed.
    explicit KSBaseCoordinator(KSCallSite site = KSCallSite::current())
        : ownFlowScope_(KSFlowScope::current(site)) {}
    ~KSBaseCoordinator() override = default;
    KSBaseCoordinator(const KSBaseCoordinator&) = delete;
    KSBaseCoordinator& operator=(const KSBaseCoordinator&) = delete;

    /// Does nothing here; every coordinator overrides it to build and show its first screen.
    void start() override {}

    /// Appends the child unless it is already listed (or null).
    void addChildCoordinator(const std::shared_ptr<KSCoordinator>& coordinator);
    /// Removes every entry that is this very object; an absent child (or null) is ignored.
    void removeChildCoordinator(const std::shared_ptr<KSCoordinator>& coordinator);
    /// A copy of the running children, in the order they were added.
    std::vector<std::shared_ptr<KSCoordinator>> childCoordinators() const { return internalChildCoordinators_; }
    /// The launch this coordinator works for; null when it was made in none.
    const std::shared_ptr<KSFlowScope>& ownFlowScope() const { return ownFlowScope_; }

protected:
    /// A weak reference to this coordinator as its concrete type, for callbacks that must not keep it alive.
    template <typename T>
    std::weak_ptr<T> weakFromThisAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    std::vector<std::shared_ptr<KSCoordinator>> internalChildCoordinators_;

private:
    const std::shared_ptr<KSFlowScope> ownFlowScope_;
};

}  // namespace kestrune
