#pragma once
// A screen: owns a root view, lives through the platform's life cycle, holds child screens (containment),
// presents other screens modally, and carries the navigation item that the navigation bar shows.
//
//   class DetailsScreen : public platform::ViewController {
//       void viewDidLoad() override { view()->addSubview(label_); }
//       void viewWillAppear(bool animated) override { ... }
//   };
//   auto screen = std::make_shared<DetailsScreen>();           // always through make_shared
//   host->present(screen, true, [] { /* after kModalTransitionDuration on the clock */ });
//
// Life cycle, in the platform's order:
// - The view is loaded on first access of view(): loadView() (default: an empty View), then viewDidLoad().
// - A change from screen A to screen B sends: A willDisappear, B willAppear, then, when the change ends
//   (at once when not animated, after the duration on the clock when animated), A didDisappear, B didAppear.
//   This holds for push, pop, pop-to, set-stack, present and dismiss. A presentation over the current context
//   (OverCurrentContext, OverFullScreen) leaves A appeared: A gets no calls, on present or on dismiss.
// - Appearance calls are forwarded to children (all children by default; a navigation controller forwards
//   to its top screen only). A child whose root view is added under a visible screen's view gets
//   willAppear/didAppear then; one whose view is removed from its superview gets willDisappear/didDisappear.
// - A screen that begins appearing is marked for layout: viewWillLayoutSubviews and viewDidLayoutSubviews run
//   on the next main-queue turn, as after view()->setNeedsLayout().
// - addChildViewController() calls the child's willMoveToParentViewController(this);
//   removeFromParentViewController() calls didMoveToParentViewController(nullptr). The other two calls are
//   the container's to make, as on the platform.
//
// Presentation:
// - present() is refused, reported to UIReport ("presentation") and never completes when the presenting
//   screen's root ancestor already presents a screen, when the presenting screen is not on screen (not
//   appeared), or when the screen to present is already presented or is a child.
// - The presenting screen is the root ancestor of the screen that asks (a navigation controller for a
//   screen on its stack); presentedViewController() of any screen answers its root ancestor's.
// - dismiss() on a presenting screen dismisses what it presents (and everything above it); on a presented
//   screen it asks its presenter. With nothing to dismiss it is reported ("dismissal") and does not complete.
//
// Owner (ScreenOwner.h): every life-cycle call above reaches the screen through its owner's deliver(), and so
// does every touch the UI driver delivers to it. A presented screen without an owner of its own works for the owner
// the presentation names, else the asking screen's; it takes that owner when the presentation happens (a refused
// one leaves the screen as it was) and again at each later presentation that happens.
//
// Traps:
// - Overrides of the life-cycle calls need not call the base: the bases do nothing.
// - Completions run on the main queue after the clock passes the duration: tests call
//   TaskEnvironment::fastForwardBy(kModalTransitionDuration) (or kNavigationTransitionDuration).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ScreenOwner.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"

namespace platform {

class NavigationController;

/// The platform's values; the overlay styles are OverFullScreen and OverCurrentContext.
enum class ModalPresentationStyle : std::int64_t {
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    CurrentContext = 3,
    Custom = 4,
    OverFullScreen = 5,
    OverCurrentContext = 6,
};

enum class ModalTransitionStyle : std::int64_t { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2 };

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    using Completion = std::function<void()>;

    ViewController() = default;
    virtual ~ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // --- the view ---
    /// The root view, loaded on first access.
    std::shared_ptr<View> view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { view(); }
    /// Replaces the root view (for use in loadView()).
    void setView(std::shared_ptr<View> view);

    // --- life cycle (override; the bases do nothing except loadView) ---
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void viewSafeAreaInsetsDidChange() {}
    virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>& parent) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>& parent) {}

    // --- title and navigation item ---
    std::optional<std::string> title() const { return title_; }
    /// Also the navigation item's title, as on the platform.
    void setTitle(std::optional<std::string> title);
    std::shared_ptr<NavigationItem> navigationItem() const { return navigationItem_; }

    // --- containment ---
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    /// The nearest navigation controller among this screen and its ancestors (not this one when it is one).
    std::shared_ptr<NavigationController> navigationController() const;
    /// The top of the parent chain.
    std::shared_ptr<ViewController> rootAncestor();

    // --- modal presentation ---
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    /// `owner`: whom the presented screen works for (when it has no owner of its own); null: the asking screen's.
    void present(const std::shared_ptr<ViewController>& vc, bool animated, Completion completion = nullptr,
                 std::shared_ptr<ScreenOwner> owner = nullptr);
    void dismiss(bool animated, Completion completion = nullptr);
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }
    /// True for the styles that leave the screen below on screen.
    bool presentsOverContext() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }

    /// The coordinator of the animated change this screen (or an ancestor) takes part in; nullptr otherwise.
    std::shared_ptr<TransitionCoordinator> transitionCoordinator() const;

    // --- appearance bookkeeping (containers and the window drive it) ---
    AppearanceState appearanceState() const { return appearance_; }
    bool isAppeared() const { return appearance_ == AppearanceState::Appeared; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // --- owner (ScreenOwner.h) ---
    /// The owner set on this screen, else the one it was last presented for, else its parent's (null: the app's own
    /// screen).
    std::shared_ptr<ScreenOwner> screenOwner() const;
    /// The owner set on this very screen, if any.
    const std::shared_ptr<ScreenOwner>& ownScreenOwner() const { return owner_; }
    void setScreenOwner(std::shared_ptr<ScreenOwner> owner) { owner_ = std::move(owner); }
    /// Runs `call` through the owner of `screen` (plainly when it has none, or `screen` is null).
    static void deliver(const ViewController* screen, const std::function<void()>& call);

    /// A name for reports and the renderer; by default the class name.
    std::string debugName() const;
    void setDebugName(std::string name) { debugName_ = std::move(name); }

    // --- toolkit internals (containers use them; screens have no need) ---
    void setMovingToParent(bool m) { movingToParent_ = m; }
    void setMovingFromParent(bool m) { movingFromParent_ = m; }
    /// The change this screen takes part in, held weakly: a running change belongs to the clock that ends it
    /// (TransitionCoordinator.h), never to the screens it moves.
    void setTransition(const std::shared_ptr<PendingTransition>& t) { transition_ = t; }
    std::shared_ptr<PendingTransition> transition() const { return transition_.lock(); }
    /// Containment without the willMove call (navigation controllers make their own calls).
    void attachChild(const std::shared_ptr<ViewController>& child);
    void detachFromParent();

protected:
    /// The children that share this screen's appearance calls.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() const { return children_; }

private:
    friend class Window;
    void refusePresentation(const std::shared_ptr<ViewController>& vc, const std::string& why);
    void applyWindowSafeArea();

    std::shared_ptr<View> view_;
    std::optional<std::string> title_;
    std::shared_ptr<NavigationItem> navigationItem_ = std::make_shared<NavigationItem>();
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    std::weak_ptr<PendingTransition> transition_;
    std::string debugName_;
    std::shared_ptr<ScreenOwner> owner_;
    std::shared_ptr<ScreenOwner> presentedFor_;  // the owner of the last presentation of this screen that happened
};

}  // namespace platform
