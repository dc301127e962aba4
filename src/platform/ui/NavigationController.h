#pragma once
// A stack of screens with a navigation bar: push, pop, pop-to, pop-to-root and set-stack, animated or not,
// a transition coordinator for animated changes, an interactive pop gesture (swipe back) and a delegate.
//
//   auto nav = platform::NavigationController::make(listScreen);
//   platform::Window::key().setRootViewController(nav);
//   nav->pushViewController(details, true);     // ends after kNavigationTransitionDuration on the clock
//   nav->transitionCoordinator()->animateAlongsideTransition(nullptr, [](auto&) { /* after the push */ });
//   nav->popViewController(false);              // ends at once; transitionCoordinator() is nullptr
//
// Behaviour:
// - Appearance calls follow ViewController's order (old top willDisappear, new top willAppear, old top
//   didDisappear, new top didAppear) and only while the navigation controller itself is on screen; off
//   screen the stack changes silently and nothing animates.
// - Screens that join the stack get willMoveToParentViewController(nav) at once and didMove(nav) when the
//   change ends; screens that leave get willMove(nullptr) at once and didMove(nullptr) when it ends.
// - The delegate (held weakly) hears willShow before the appearance calls, when the transition coordinator
//   already exists, and didShow after the change ended, only when the top screen changes.
// - A change asked for while an animated one runs finishes the running one first. A swipe back still under
//   the finger is abandoned then; one whose finger has lifted (the change is asked for by its interaction
//   handlers, as a flow that ends when the swipe completes) finishes as decided, then the change applies.
// - popViewController() at the root pops nothing and answers nullptr; pushing a screen already on the
//   stack is refused (reported to UIReport as "navigation").
// - Interactive pop (the UI driver's swipe back): beginInteractivePop() needs the gesture enabled, its
//   delegate's agreement, at least two screens and no running change. endInteractivePop(completed) tells
//   interaction handlers; after the duration a completed swipe pops (delegate didShow, alongside completions)
//   and a cancelled one leaves the stack as it was, with the appearance calls of a cancelled transition
//   (the screen below willDisappear/didDisappear, the top willAppear/didAppear).
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShow(NavigationController& nav, const std::shared_ptr<ViewController>& vc,
                                              bool animated) {}
    virtual void navigationControllerDidShow(NavigationController& nav, const std::shared_ptr<ViewController>& vc,
                                             bool animated) {}
};

class NavigationBar : public View {
public:
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes attributes) { titleAttributes_ = std::move(attributes); }
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }

private:
    TitleTextAttributes titleAttributes_;
    std::optional<Color> barTint_;
    std::optional<Color> tint_;
    bool translucent_ = true;
};

class NavigationController : public ViewController {
public:
    using Stack = std::vector<std::shared_ptr<ViewController>>;

    static std::shared_ptr<NavigationController> make(std::shared_ptr<ViewController> root = nullptr);
    NavigationController();

    const Stack& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    /// The presented screen when there is one, else the top screen.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    /// The screens popped, bottom first; empty when `vc` is not on the stack or already on top.
    Stack popToViewController(const std::shared_ptr<ViewController>& vc, bool animated);
    Stack popToRootViewController(bool animated);
    void setViewControllers(Stack stack, bool animated);

    std::shared_ptr<NavigationBar> navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false) { barHidden_ = hidden; }

    std::shared_ptr<GestureRecognizer> interactivePopGestureRecognizer() const { return popGesture_; }
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    /// Held weakly.
    void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& d) { delegate_ = d; }

    bool isTransitioning() const { return transition() && !transition()->isDone(); }
    /// Finishes a running animated change at once.
    void finishRunningTransition();

    // --- the swipe back, driven by the UI driver ---
    bool beginInteractivePop();
    void endInteractivePop(bool completed);
    bool isInteractivelyPopping() const;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() const override;

private:
    void changeStack(Stack newStack, bool animated);

    Stack stack_;
    std::shared_ptr<NavigationBar> bar_ = std::make_shared<NavigationBar>();
    bool barHidden_ = false;
    std::shared_ptr<GestureRecognizer> popGesture_ = std::make_shared<GestureRecognizer>();
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    bool interactive_ = false;
    std::shared_ptr<PendingTransition> swipe_;  // the swipe back under the finger: the gesture holds it until it lifts
};

}  // namespace platform
