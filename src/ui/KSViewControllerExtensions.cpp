#include "ui/KSViewControllerExtensions.h"

#include "platform/foundation/DispatchQueue.h"
#include "ui/KSViewExtensions.h"

namespace kestrune {

void ks_addChildViewController(const std::shared_ptr<platform::ViewController>& parent,
                               const std::shared_ptr<platform::ViewController>& child,
                               const std::shared_ptr<platform::View>& hostView, bool updateNavigationItem) {
    if (!parent || !child || !hostView) return;
    parent->addChildViewController(child);
    ks_embedIntoView(child->view(), hostView);
    if (updateNavigationItem && child->navigationItem()) {
        auto item = parent->navigationItem();
        item->setLeftBarButtonItems(child->navigationItem()->leftBarButtonItems());
        item->setRightBarButtonItems(child->navigationItem()->rightBarButtonItems());
        item->setTitle(child->navigationItem()->title());
    }
    child->didMoveToParentViewController(parent);
}

void ks_addChildViewController(const std::shared_ptr<platform::ViewController>& parent,
                               const std::shared_ptr<platform::ViewController>& child, bool updateNavigationItem) {
    if (!parent) return;
    ks_addChildViewController(parent, child, parent->view(), updateNavigationItem);
}

void ks_removeFromParent(const std::shared_ptr<platform::ViewController>& viewController) {
    if (!viewController || !viewController->parentViewController()) return;
    viewController->willMoveToParentViewController(nullptr);
    if (auto view = viewController->viewIfLoaded()) view->removeFromSuperview();
    viewController->removeFromParentViewController();
}

namespace {
/// The coordinator of a presentation or dismissal running in the chain of screens presented over `screen`'s
/// root, or null.
std::shared_ptr<platform::TransitionCoordinator> runningModalChange(const std::shared_ptr<platform::ViewController>& screen) {
    for (auto presented = screen->rootAncestor()->presentedViewController(); presented;
         presented = presented->presentedViewController()) {
        if (!presented->isBeingPresented() && !presented->isBeingDismissed()) continue;
        if (auto running = presented->transitionCoordinator()) return running;
    }
    return nullptr;
}
}  // namespace

void ks_performWhenPresentationsEnd(const std::shared_ptr<platform::ViewController>& screen, std::function<void()> block) {
    if (!block) return;
    auto running = screen ? runningModalChange(screen) : nullptr;
    if (!running) return block();
    std::weak_ptr<platform::ViewController> weakScreen = screen;
    running->animateAlongsideTransition(nullptr, [weakScreen, block](const platform::TransitionContext&) {
        // Asked again from the main queue, once the ended change has settled: its completions may have started
        // another change meanwhile.
        platform::DispatchQueue::main()->async([weakScreen, block] {
            auto screen = weakScreen.lock();
            if (!screen) return block();
            ks_performWhenPresentationsEnd(screen, block);
        });
    });
}

}  // namespace kestrune
