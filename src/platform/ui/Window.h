#pragma once
// The key window: holds the root screen and answers which screen the user sees.
//
//   auto nav = platform::NavigationController::make(home);
//   platform::Window::key().setRootViewController(nav);   // nav and home appear (not animated)
//   auto visible = platform::Window::key().visibleViewController();
//
// The visible screen is the top-most presented screen, or the root when nothing is presented; when that is
// a navigation controller, its top screen (and so on into nested ones).
//
// Trap: tests call resetForTesting() (the UI test fixture does) so no screen survives into the next test.
#include <memory>

#include "platform/ui/Geometry.h"

namespace platform {

class ViewController;

class Window {
public:
    static Window& key();

    /// The old root disappears and the new one appears, not animated.
    void setRootViewController(std::shared_ptr<ViewController> root);
    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    /// The top-most presented screen above the root, or the root itself.
    std::shared_ptr<ViewController> topPresentedViewController() const;
    std::shared_ptr<ViewController> visibleViewController() const;
    /// The screen the user sees inside `vc`: through navigation controllers to their top screen.
    static std::shared_ptr<ViewController> visibleInside(std::shared_ptr<ViewController> vc);

    Rect bounds() const { return bounds_; }
    EdgeInsets safeAreaInsets() const { return safeArea_; }
    /// Applies to every screen on screen now and to every screen that appears later.
    void setSafeAreaInsets(EdgeInsets insets);

    /// Drops the root and presented screens without life-cycle calls.
    void resetForTesting();

private:
    std::shared_ptr<ViewController> root_;
    Rect bounds_{0, 0, 375, 812};
    EdgeInsets safeArea_;
};

}  // namespace platform
