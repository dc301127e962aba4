#include "platform/ui/Window.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace platform {

Window& Window::key() {
    static Window window;
    return window;
}

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
    if (root == root_) return;
    auto old = root_;
    root_ = root;
    if (old) {
        for (auto vc = old->presented_; vc; vc = vc->presented_) {
            vc->beginAppearanceTransition(false, false);
            vc->endAppearanceTransition();
        }
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    if (root) {
        root->beginAppearanceTransition(true, false);
        root->endAppearanceTransition();
    }
}

std::shared_ptr<ViewController> Window::topPresentedViewController() const {
    auto vc = root_;
    while (vc && vc->presented_) vc = vc->presented_;
    return vc;
}

std::shared_ptr<ViewController> Window::visibleInside(std::shared_ptr<ViewController> vc) {
    while (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
        auto top = nav->topViewController();
        if (!top) break;
        vc = top;
    }
    return vc;
}

std::shared_ptr<ViewController> Window::visibleViewController() const {
    return visibleInside(topPresentedViewController());
}

namespace {
void applyInsets(const std::shared_ptr<ViewController>& vc, EdgeInsets insets) {
    if (!vc) return;
    if (vc->appearanceState() != AppearanceState::Disappeared) {
        if (auto view = vc->viewIfLoaded()) view->setSafeAreaInsets(insets);
    }
    for (auto& child : vc->childViewControllers()) applyInsets(child, insets);
}
}  // namespace

void Window::setSafeAreaInsets(EdgeInsets insets) {
    safeArea_ = insets;
    for (auto vc = root_; vc; vc = vc->presented_) {
        applyInsets(vc, insets);
    }
}

void Window::resetForTesting() {
    root_.reset();
    safeArea_ = {};
}

}  // namespace platform
