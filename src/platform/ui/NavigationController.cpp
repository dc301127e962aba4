#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/UIReport.h"

namespace platform {
namespace {
bool contains(const NavigationController::Stack& stack, const std::shared_ptr<ViewController>& vc) {
    return std::find(stack.begin(), stack.end(), vc) != stack.end();
}
bool onScreen(AppearanceState s) { return s == AppearanceState::Appeared || s == AppearanceState::Appearing; }
}  // namespace

NavigationController::NavigationController() = default;

std::shared_ptr<NavigationController> NavigationController::make(std::shared_ptr<ViewController> root) {
    auto nav = std::make_shared<NavigationController>();
    if (root) nav->setViewControllers({root}, false);
    return nav;
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto p = presentedViewController()) return p;
    return topViewController();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearanceForwarding() const {
    if (stack_.empty()) return {};
    return {stack_.back()};
}

void NavigationController::finishRunningTransition() {
    auto running = transition();  // a copy: finishing may start another change that replaces it
    if (!running || running->isDone()) return;
    // A swipe still under the finger is abandoned; one whose finger has lifted (a change asked for by its
    // interaction handlers) ends the way it was decided, then the new change applies.
    if (interactive_ && !running->isInteractionEnded()) running->endInteraction(true);
    running->finishNow();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
    if (!vc) return;
    finishRunningTransition();  // the new stack grows from the one the running change leaves
    if (contains(stack_, vc)) {
        UIReport::record("navigation", "Pushing " + vc->debugName() + " which is already on the stack");
        return;
    }
    auto stack = stack_;
    stack.push_back(vc);
    changeStack(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    finishRunningTransition();
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    auto stack = stack_;
    stack.pop_back();
    changeStack(std::move(stack), animated);
    return popped;
}

NavigationController::Stack NavigationController::popToViewController(const std::shared_ptr<ViewController>& vc,
                                                                       bool animated) {
    finishRunningTransition();
    auto it = std::find(stack_.begin(), stack_.end(), vc);
    if (it == stack_.end() || *it == stack_.back()) return {};
    Stack popped(it + 1, stack_.end());
    Stack stack(stack_.begin(), it + 1);
    changeStack(std::move(stack), animated);
    return popped;
}

NavigationController::Stack NavigationController::popToRootViewController(bool animated) {
    finishRunningTransition();
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

void NavigationController::setViewControllers(Stack stack, bool animated) {
    Stack unique;
    for (auto& vc : stack)
        if (vc && !contains(unique, vc)) unique.push_back(vc);
    changeStack(std::move(unique), animated);
}

void NavigationController::changeStack(Stack newStack, bool animated) {
    finishRunningTransition();
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    const Stack oldStack = stack_;
    const auto oldTop = oldStack.empty() ? nullptr : oldStack.back();
    const auto newTop = newStack.empty() ? nullptr : newStack.back();
    Stack added, removed;
    for (auto& vc : newStack)
        if (!contains(oldStack, vc)) added.push_back(vc);
    for (auto& vc : oldStack)
        if (!contains(newStack, vc)) removed.push_back(vc);

    for (auto& vc : added) {
        if (vc->parentViewController()) vc->removeFromParentViewController();
        vc->setMovingToParent(true);
        deliver(vc.get(), [&vc, &self] { vc->willMoveToParentViewController(self); });
        attachChild(vc);
    }
    for (auto& vc : removed) {
        vc->setMovingFromParent(true);
        deliver(vc.get(), [&vc] { vc->willMoveToParentViewController(nullptr); });
    }
    stack_ = std::move(newStack);

    const bool visible = onScreen(appearanceState());
    const bool topChanged = oldTop != newTop;
    const bool animate = animated && visible && topChanged;
    auto finish = [self, oldTop, newTop, added, removed, visible, topChanged, animate](PendingTransition&) {
        if (visible && topChanged) {
            if (oldTop) oldTop->endAppearanceTransition();
            if (newTop) newTop->endAppearanceTransition();
        }
        for (auto& vc : removed) {
            // Its owner is read before it leaves the stack (it may have none of its own).
            auto owner = vc->screenOwner();
            vc->detachFromParent();
            auto didMove = [&vc] { vc->didMoveToParentViewController(nullptr); };
            owner ? owner->deliver(didMove) : didMove();
            vc->setMovingFromParent(false);
        }
        for (auto& vc : added) {
            deliver(vc.get(), [&vc, &self] { vc->didMoveToParentViewController(self); });
            vc->setMovingToParent(false);
        }
        if (topChanged && newTop) {
            if (auto d = self->delegate())
                deliver(newTop.get(), [&] { d->navigationControllerDidShow(*self, newTop, animate); });
        }
    };
    auto t = PendingTransition::make(animate, false, kNavigationTransitionDuration, finish);
    setTransition(t);
    if (topChanged && newTop) {
        if (auto d = delegate()) deliver(newTop.get(), [&] { d->navigationControllerWillShow(*self, newTop, animate); });
    }
    if (visible && topChanged) {
        if (newTop) newTop->loadViewIfNeeded();
        if (oldTop) oldTop->beginAppearanceTransition(false, animate);
        if (newTop) newTop->beginAppearanceTransition(true, animate);
    }
    t->begin();
}

bool NavigationController::beginInteractivePop() {
    if (stack_.size() < 2 || isTransitioning()) return false;
    if (!popGesture_->shouldBegin()) return false;
    // Left to the platform (no delegate of the gesture's own), the back swipe follows the back button: a screen
    // that hides its back button cannot be swiped away.
    if (!popGesture_->delegate() && stack_.back()->navigationItem()->hidesBackButton()) return false;
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    const auto oldTop = stack_.back();
    const auto newTop = stack_[stack_.size() - 2];
    const bool visible = onScreen(appearanceState());
    oldTop->setMovingFromParent(true);
    deliver(oldTop.get(), [&oldTop] { oldTop->willMoveToParentViewController(nullptr); });
    // The gesture holds the swipe while the finger is down, and the swipe holds its navigation controller weakly.
    std::weak_ptr<NavigationController> weakSelf = self;
    auto finish = [weakSelf, oldTop, newTop, visible](PendingTransition& t) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->interactive_ = false;
        self->swipe_.reset();
        if (!t.isCancelled()) {
            auto& stack = self->stack_;
            stack.erase(std::remove(stack.begin(), stack.end(), oldTop), stack.end());
            if (visible) {
                oldTop->endAppearanceTransition();
                newTop->endAppearanceTransition();
            }
            auto owner = oldTop->screenOwner();
            oldTop->detachFromParent();
            auto didMove = [&oldTop] { oldTop->didMoveToParentViewController(nullptr); };
            owner ? owner->deliver(didMove) : didMove();
            oldTop->setMovingFromParent(false);
            if (auto d = self->delegate())
                deliver(newTop.get(), [&] { d->navigationControllerDidShow(*self, newTop, true); });
        } else {
            if (visible) {
                newTop->beginAppearanceTransition(false, true);
                oldTop->beginAppearanceTransition(true, true);
                newTop->endAppearanceTransition();
                oldTop->endAppearanceTransition();
            }
            oldTop->setMovingFromParent(false);
            deliver(oldTop.get(), [&] { oldTop->didMoveToParentViewController(self); });
        }
    };
    auto t = PendingTransition::make(true, true, kNavigationTransitionDuration, finish);
    interactive_ = true;
    swipe_ = t;
    setTransition(t);
    if (auto d = delegate()) deliver(newTop.get(), [&] { d->navigationControllerWillShow(*self, newTop, true); });
    if (visible) {
        oldTop->beginAppearanceTransition(false, true);
        newTop->beginAppearanceTransition(true, true);
    }
    t->begin();
    return true;
}

void NavigationController::endInteractivePop(bool completed) {
    auto running = transition();  // a copy: the interaction handlers may start another change
    if (!interactive_ || !running || running->isDone()) return;
    running->endInteraction(!completed);
    // The finger has lifted: the rest of the change belongs to the clock that ends it.
    if (swipe_ == running) swipe_.reset();
}

bool NavigationController::isInteractivelyPopping() const { return interactive_ && isTransitioning(); }

}  // namespace platform
