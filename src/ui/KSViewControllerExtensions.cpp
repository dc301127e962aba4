/*
 * Attaches and detaches child screens in the platform's containment order, and passes waits on to
 * KSPresentationWait. Adding calls addChildViewController, embeds the view, and then calls
 * didMoveToParentViewController. Removing mirrors this with willMove, taking the view out, and
 * then removeFromParentViewController.
 */
#include "ui/KSViewControllerExtensions.h"

#include "ui/KSPresentationWait.h"
#include "ui/KSViewExtensions.h"

namespace kestrune {

void ks_addChildViewController(const std::shared_ptr<platform::ViewController>& parent,
                               const std::shared_ptr<platform::ViewController>& child,
                               const std::shared_ptr<platform::View>& hostView, bool updateNavigationItem) {
    // Any null argument makes the whole call do nothing, so the child is never half added.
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
    // A screen without a parent is left alone, so a second call does nothing.
    if (!viewController || !viewController->parentViewController()) return;
    viewController->willMoveToParentViewController(nullptr);
    // Only a view that is already loaded is taken out of its superview.
    if (auto view = viewController->viewIfLoaded()) view->removeFromSuperview();
    viewController->removeFromParentViewController();
}

void ks_performWhenPresentationsEnd(const std::shared_ptr<platform::ViewController>& screen, std::function<void()> block) {
    // An empty block is dropped here and never handed to the wait.
    if (!block) return;
    KSPresentationWait::whenChangesEnd(screen, std::move(block));
}

}  // namespace kestrune
