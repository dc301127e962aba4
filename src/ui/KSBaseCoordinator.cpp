#include "ui/KSBaseCoordinator.h"

#include <algorithm>

namespace kestrune {

void KSBaseCoordinator::addChildCoordinator(const std::shared_ptr<KSCoordinator>& coordinator) {
    if (!coordinator) return;
    if (std::find(internalChildCoordinators_.begin(), internalChildCoordinators_.end(), coordinator) !=
        internalChildCoordinators_.end()) {
        return;
    }
    internalChildCoordinators_.push_back(coordinator);
}

void KSBaseCoordinator::removeChildCoordinator(const std::shared_ptr<KSCoordinator>& coordinator) {
    if (!coordinator) return;
    // Moved out first: a child's destructor may run here and must not see the list half changed.
    std::vector<std::shared_ptr<KSCoordinator>> removed;
    auto& list = internalChildCoordinators_;
    for (auto it = list.begin(); it != list.end();) {
        if (it->get() == coordinator.get()) {
            removed.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kestrune
