#pragma once
// Helpers with which coordinators and containers embed child screens and tidy the navigation stack.
//
//   ks_addChildViewController(container, content, container->contentView(), true);   // takes its bar items
//   ks_addChildViewController(overlay, errorScreen);                                 // fills overlay->view()
//   ks_removeFromParent(content);
//   auto lists = ks_childViewControllersOfType<DeviceListScreen>(container);
//   ks_removeViewControllersOfType<WizardStepScreen>(nav, currentStep);
//   ks_performWhenPresentationsEnd(nav, [] { nav->dismiss(false, ...); });   // never during a dismissal
//
// Traps:
// - ks_addChildViewController does nothing without a child or a host view.
// - With `updateNavigationItem` the parent's left and right items and title become the child's: the same
//   item objects, so a later change to an item shows in both.
// - ks_removeViewControllersOfType replaces the whole stack in one non-animated change, and only when
//   something matched.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace kestrune {

/// Adds `child` as a child screen of `parent`, embeds its view in `hostView`, copies its bar items and
/// title when asked, and tells it that it moved to `parent`.
void ks_addChildViewController(const std::shared_ptr<platform::ViewController>& parent,
                               const std::shared_ptr<platform::ViewController>& child,
                               const std::shared_ptr<platform::View>& hostView, bool updateNavigationItem = false);
/// The same with the parent's own view as host.
void ks_addChildViewController(const std::shared_ptr<platform::ViewController>& parent,
                               const std::shared_ptr<platform::ViewController>& child,
                               bool updateNavigationItem = false);
/// Tells the screen it moves to no parent, takes its view out and removes it from its parent.
void ks_removeFromParent(const std::shared_ptr<platform::ViewController>& viewController);

/// Runs `block` once no presentation or dismissal runs in the chain of screens presented over `screen`'s root:
/// at once when none runs, else on the main queue after the running ones have ended. The phone refuses a
/// dismissal or presentation asked for while another runs, and its completion never comes: ask when the way is
/// free. (A push or pop may be asked for during another: the navigation controller finishes the running one.)
/// The same wait as every presentation of the flows (KSPresentationWait::whenChangesEnd).
void ks_performWhenPresentationsEnd(const std::shared_ptr<platform::ViewController>& screen, std::function<void()> block);

/// Every descendant of `viewController` that is a T, depth first in pre-order.
template <typename T>
std::vector<std::shared_ptr<T>> ks_childViewControllersOfType(const std::shared_ptr<platform::ViewController>& viewController) {
    std::vector<std::shared_ptr<T>> found;
    if (!viewController) return found;
    for (const auto& child : viewController->childViewControllers()) {
        if (auto match = std::dynamic_pointer_cast<T>(child)) found.push_back(match);
        auto inner = ks_childViewControllersOfType<T>(child);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

/// Removes from the stack every screen that is a T (other than `excluded`), and every screen that holds T
/// descendants unless `excluded` is one of them.
template <typename T>
void ks_removeViewControllersOfType(const std::shared_ptr<platform::NavigationController>& navigationController,
                                    const std::shared_ptr<platform::ViewController>& excluded = nullptr) {
    if (!navigationController) return;
    platform::NavigationController::Stack kept;
    bool removed = false;
    for (const auto& screen : navigationController->viewControllers()) {
        bool drop = false;
        if (std::dynamic_pointer_cast<T>(screen)) {
            drop = screen != excluded;
        } else {
            auto descendants = ks_childViewControllersOfType<T>(screen);
            if (!descendants.empty()) {
                bool holdsExcluded = false;
                for (const auto& d : descendants) holdsExcluded = holdsExcluded || (excluded && d == excluded);
                drop = !holdsExcluded;
            }
        }
        if (drop) {
            removed = true;
        } else {
            kept.push_back(screen);
        }
    }
    if (removed) navigationController->setViewControllers(std::move(kept), false);
}

}  // namespace kestrune
