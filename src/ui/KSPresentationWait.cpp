#include "ui/KSPresentationWait.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

// --- the watch ---

void KSAppearanceWatch::loadView() {
    auto empty = platform::View::make(platform::Rect{0, 0, 0, 0});
    empty->setHidden(true);
    setView(empty);
}

void KSAppearanceWatch::attach(const std::shared_ptr<platform::ViewController>& screen, std::function<void()> onChange) {
    if (!screen) return;
    listening_ = false;  // adding the view to a screen on screen makes the watch appear: that is not news
    auto self = shared_from_this();
    screen->addChildViewController(self);
    screen->view()->addSubview(view());
    didMoveToParentViewController(screen);
    onChange_ = std::move(onChange);
    listening_ = true;
}

void KSAppearanceWatch::detach() {
    listening_ = false;
    onChange_ = nullptr;
    ks_removeFromParent(shared_from_this());
}

void KSAppearanceWatch::heard() {
    if (!listening_ || !onChange_) return;
    auto onChange = std::move(onChange_);
    onChange_ = nullptr;
    onChange();
}

// --- where the way stands ---

namespace {

using Screen = std::shared_ptr<platform::ViewController>;

/// The top of the chain of screens presented over `root`, or `root`.
Screen topPresented(Screen root) {
    while (auto presented = root->presentedViewController()) {
        if (presented == root) break;
        root = presented;
    }
    return root;
}

/// A presentation or dismissal running in the chain presented over `root`.
std::shared_ptr<platform::TransitionCoordinator> runningModalChange(const Screen& root) {
    for (auto presented = root->presentedViewController(); presented; presented = presented->presentedViewController()) {
        if (presented->isBeingPresented() || presented->isBeingDismissed()) {
            if (auto running = presented->transitionCoordinator()) return running;
        }
        if (presented == presented->presentedViewController()) break;
    }
    return nullptr;
}

/// Any change that moves `screen` or its root: a presentation or dismissal over the root, the root's own push
/// or pop, a change that `screen` or one of its ancestors takes part in.
std::shared_ptr<platform::TransitionCoordinator> runningChange(const Screen& screen) {
    auto root = screen->rootAncestor();
    if (auto running = runningModalChange(root)) return running;
    if (auto running = screen->transitionCoordinator()) return running;
    if (auto running = root->transition(); running && !running->isDone()) return running->coordinator();
    return nullptr;
}

}  // namespace

bool KSPresentationWait::isInWindow(const std::shared_ptr<platform::ViewController>& screen) {
    if (!screen) return false;
    auto vc = screen;
    while (auto parent = vc->parentViewController()) {
        if (auto nav = std::dynamic_pointer_cast<platform::NavigationController>(parent)) {
            const auto& stack = nav->viewControllers();
            if (std::find(stack.begin(), stack.end(), vc) == stack.end()) return false;  // popped, still sliding
        }
        vc = parent;
    }
    if (vc == platform::Window::key().rootViewController()) return true;
    auto presenting = vc->presentingViewController();
    return presenting && presenting != vc && isInWindow(presenting);
}

bool KSPresentationWait::isCoveredByAnotherLaunch(const std::shared_ptr<platform::ViewController>& screen,
                                                  const std::shared_ptr<KSFlowScope>& launch) {
    if (!screen || !launch) return false;
    auto seen = platform::Window::visibleInside(screen->rootAncestor());
    auto owner = KSFlowScope::ofScreen(seen.get());
    return owner && owner != launch && !owner->isClosed();
}

KSPresentationWay KSPresentationWait::wayFor(const std::shared_ptr<platform::ViewController>& screen,
                                             const std::shared_ptr<KSFlowScope>& launch) {
    if (!isInWindow(screen) || (launch && launch->isClosed())) return KSPresentationWay::Gone;
    const bool free = screen->isAppeared() && !screen->rootAncestor()->presentedViewController() &&
                      !runningChange(screen) && !isCoveredByAnotherLaunch(screen, launch);
    return free ? KSPresentationWay::Free : KSPresentationWay::Busy;
}

// --- the wait ---

std::shared_ptr<KSPresentationWait> KSPresentationWait::whenFree(const std::shared_ptr<platform::ViewController>& screen,
                                                                 Block free, Block gone) {
    return whenFree(screen, nullptr, std::move(free), std::move(gone));
}

std::shared_ptr<KSPresentationWait> KSPresentationWait::whenFree(const std::shared_ptr<platform::ViewController>& screen,
                                                                 const std::shared_ptr<KSFlowScope>& launch, Block free,
                                                                 Block gone) {
    auto wait = std::make_shared<KSPresentationWait>(Goal::Free, screen, std::move(free), std::move(gone));
    wait->launch_ = launch;
    wait->forALaunch_ = launch != nullptr;
    wait->check();
    return wait;
}

std::shared_ptr<KSPresentationWait> KSPresentationWait::whenChangesEnd(
    const std::shared_ptr<platform::ViewController>& screen, Block block) {
    auto wait = std::make_shared<KSPresentationWait>(Goal::ChangesEnd, screen, std::move(block), nullptr);
    wait->check();
    return wait;
}

std::shared_ptr<KSPresentationWait> KSPresentationWait::whenGone(const std::shared_ptr<platform::ViewController>& screen,
                                                                 Block gone) {
    auto wait = std::make_shared<KSPresentationWait>(Goal::Gone, screen, nullptr, std::move(gone));
    wait->check();
    return wait;
}

void KSPresentationWait::cancel() {
    done_ = true;
    reached_ = nullptr;
    gone_ = nullptr;
    if (auto watch = watch_.lock()) watch->detach();
    watch_.reset();
}

void KSPresentationWait::finish(bool reached) {
    auto block = reached ? std::move(reached_) : std::move(gone_);
    cancel();
    if (!block) return;
    if (!scope_) return block();
    KSFlowScope::Entered entered(scope_);
    block();
}

void KSPresentationWait::checkLater() {
    auto self = shared_from_this();
    platform::DispatchQueue::main()->async([self] {
        if (self->done_) return;
        self->check();
    });
}

void KSPresentationWait::hook(const std::shared_ptr<platform::TransitionCoordinator>& change) {
    auto self = shared_from_this();
    change->animateAlongsideTransition(nullptr, [self](const platform::TransitionContext&) {
        // Asked again from the main queue, once the ended change has settled: its completions may have started
        // another change meanwhile.
        if (!self->done_) self->checkLater();
    });
}

void KSPresentationWait::watch(const std::shared_ptr<platform::ViewController>& screen) {
    if (auto old = watch_.lock()) old->detach();
    // A navigation controller's children are its stack, and it forwards appearance calls to its top screen only:
    // that screen carries the watch.
    auto target = platform::Window::visibleInside(screen);
    if (!target || !target->isViewLoaded()) return;  // nothing on screen to hear: the wait stays as it is
    auto watch = std::make_shared<KSAppearanceWatch>();
    auto self = shared_from_this();
    watch->attach(target, [self] {
        if (!self->done_) self->checkLater();
    });
    watch_ = watch;
}

void KSPresentationWait::check() {
    if (done_) return;
    if (auto old = watch_.lock()) old->detach();
    watch_.reset();
    auto screen = screen_.lock();
    switch (goal_) {
        case Goal::ChangesEnd: {
            auto running = screen ? runningModalChange(screen->rootAncestor()) : nullptr;
            if (!running) return finish(true);
            return hook(running);
        }
        case Goal::Gone: {
            if (!isInWindow(screen)) return finish(false);
            if (auto running = screen->transitionCoordinator()) return hook(running);
            // On screen: its disappearance is the news. Covered: whatever covers it goes first.
            return watch(screen->isAppeared() ? screen
                                              : platform::Window::visibleInside(topPresented(screen->rootAncestor())));
        }
        case Goal::Free: {
            auto launch = launch_.lock();
            if (forALaunch_ && !launch) return finish(false);  // the launch is gone: nothing of it shows any more
            switch (wayFor(screen, launch)) {
                case KSPresentationWay::Gone: return finish(false);
                case KSPresentationWay::Free: return finish(true);
                case KSPresentationWay::Busy: break;
            }
            if (auto running = runningChange(screen)) return hook(running);
            // A screen presented over it (a question not answered yet), or a screen pushed over it (another
            // launch's included): the screen the user sees goes (or comes) first.
            return watch(platform::Window::visibleInside(topPresented(screen->rootAncestor())));
        }
    }
}

}  // namespace kestrune
