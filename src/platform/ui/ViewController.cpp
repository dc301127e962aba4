/*
 * Implements screens: view loading, containment, modal presentation and dismissal, and the
 * appearance state machine. Every life-cycle call goes through deliver(), which runs it via
 * screenOwner(): the screen's own owner, else the owner of its last presentation, else the first
 * found up the parent chain. present() and dismiss() act on a root ancestor as host: they link
 * presented_/presenting_ and begin appearance transitions at once. They end them in a finish
 * callback that PendingTransition runs either immediately or when the clock passes
 * kModalTransitionDuration. Each beginAppearanceTransition is meant to be paired with an
 * endAppearanceTransition; both forward to childrenForAppearanceForwarding() after the screen's
 * own call.
 */
#include "platform/ui/ViewController.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/ui/NavigationController.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/Window.h"

namespace platform {

// An overriding loadView() may leave view_ null; a window-sized plain view is made then. The owner
// link is set before viewDidLoad, so the root view knows its screen during that call.
std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) view_ = View::make(Window::key().bounds());
        view_->setOwningViewController(shared_from_this());
        deliver(this, [this] { viewDidLoad(); });
    }
    return view_;
}

// A null view leaves the screen unloaded; the next view() loads again.
void ViewController::setView(std::shared_ptr<View> view) {
    view_ = std::move(view);
    if (view_) view_->setOwningViewController(shared_from_this());
}

void ViewController::loadView() { setView(View::make(Window::key().bounds())); }

void ViewController::setTitle(std::optional<std::string> title) {
    title_ = title;
    navigationItem_->setTitle(std::move(title));
}

// Null, self, or a child already under this screen are ignored with no calls. A child of another
// screen is removed first, so it hears didMove(nullptr) before willMove(self).
void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_.lock().get() == this) return;
    if (child->parent_.lock()) child->removeFromParentViewController();
    auto self = shared_from_this();
    deliver(child.get(), [&] { child->willMoveToParentViewController(self); });
    attachChild(child);
}

void ViewController::attachChild(const std::shared_ptr<ViewController>& child) {
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

// The owner is read before detaching because it may come from the parent chain; afterwards didMove
// would bypass that owner.
void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    auto self = shared_from_this();
    auto owner = screenOwner();  // read before it leaves a parent it may take it from
    detachFromParent();
    auto didMove = [this] { didMoveToParentViewController(nullptr); };
    owner ? owner->deliver(didMove) : didMove();
}

// Removes every entry equal to this screen from the parent's children.
void ViewController::detachFromParent() {
    if (auto parent = parent_.lock()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), shared_from_this()), siblings.end());
    }
    parent_.reset();
}

// The walk starts at the parent, so a navigation controller never answers itself.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

// Order matters: an own owner beats the presentation's, which beats any ancestor's.
std::shared_ptr<ScreenOwner> ViewController::screenOwner() const {
    for (const ViewController* vc = this; vc;) {
        if (vc->owner_) return vc->owner_;
        if (vc->presentedFor_) return vc->presentedFor_;
        auto parent = vc->parent_.lock();
        vc = parent.get();
    }
    return nullptr;
}

// With no screen or no owner the call runs directly and synchronously.
void ViewController::deliver(const ViewController* screen, const std::function<void()>& call) {
    auto owner = screen ? screen->screenOwner() : nullptr;
    if (owner) return owner->deliver(call);
    call();
}

std::shared_ptr<ViewController> ViewController::rootAncestor() {
    auto vc = shared_from_this();
    while (auto p = vc->parent_.lock()) vc = p;
    return vc;
}

// A presentation is stored on the root ancestor, so a child finds it by walking up its parents.
std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    for (auto vc = const_cast<ViewController*>(this)->shared_from_this(); vc; vc = vc->parent_.lock())
        if (vc->presented_) return vc->presented_;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    for (auto vc = const_cast<ViewController*>(this)->shared_from_this(); vc; vc = vc->parent_.lock())
        if (auto p = vc->presenting_.lock()) return p;
    return nullptr;
}

bool ViewController::presentsOverContext() const {
    return modalPresentationStyle_ == ModalPresentationStyle::OverCurrentContext ||
           modalPresentationStyle_ == ModalPresentationStyle::OverFullScreen;
}

// Answers the first ancestor whose transition is still running; finished ones are skipped.
std::shared_ptr<TransitionCoordinator> ViewController::transitionCoordinator() const {
    for (auto vc = const_cast<ViewController*>(this)->shared_from_this(); vc; vc = vc->parent_.lock())
        if (auto running = vc->transition(); running && !running->isDone()) return running->coordinator();
    return nullptr;
}

void ViewController::refusePresentation(const std::shared_ptr<ViewController>& vc, const std::string& why) {
    UIReport::record("presentation", "Attempt to present " + (vc ? vc->debugName() : std::string("nothing")) +
                                         " on " + debugName() + " " + why);
}

// Checks run in order: nothing to present, host already presenting, this screen not appeared,
// target self, a child or already presented. presentedFor_ is set only after they pass, so a
// refusal changes nothing on vc.
void ViewController::present(const std::shared_ptr<ViewController>& vc, bool animated, Completion completion,
                             std::shared_ptr<ScreenOwner> owner) {
    if (!vc) return refusePresentation(vc, "(no screen to present)");
    auto host = rootAncestor();
    if (host->presented_) {
        return refusePresentation(vc, "which is already presenting " + host->presented_->debugName());
    }
    if (appearance_ != AppearanceState::Appeared) {
        return refusePresentation(vc, "whose view is not in the window hierarchy");
    }
    if (vc.get() == this || vc->parent_.lock() || vc->presenting_.lock()) {
        return refusePresentation(vc, "which is already presented or is a child screen");
    }
    // What a screen presents works for whom the presentation names, else for whom that screen works for (unless it
    // has an owner of its own): decided now that it happens, and again each time it is presented.
    vc->presentedFor_ = owner ? std::move(owner) : screenOwner();
    // Overlay styles skip the host's disappearance on both ends. Example, animated FullScreen:
    // host willDisappear and vc willAppear now; after the duration host didDisappear, vc
    // didAppear, then completion.
    const bool overlay = vc->presentsOverContext();
    host->presented_ = vc;
    vc->presenting_ = host;
    vc->beingPresented_ = true;
    vc->loadViewIfNeeded();
    if (!overlay) host->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    auto finish = [host, vc, overlay, completion](PendingTransition&) {
        if (!overlay) host->endAppearanceTransition();
        vc->endAppearanceTransition();
        vc->beingPresented_ = false;
        if (completion) completion();
    };
    // The screens hold the transition weakly and only while it runs; an unanimated one is already
    // done here.
    auto t = PendingTransition::start(animated, false, kModalTransitionDuration, finish);
    if (!t->isDone()) {
        host->transition_ = t;
        vc->transition_ = t;
    }
}

// The host is the root that presents, else the root of whoever presented this screen's root, so
// dismiss works from either side.
void ViewController::dismiss(bool animated, Completion completion) {
    auto root = rootAncestor();
    std::shared_ptr<ViewController> host;
    if (root->presented_) {
        host = root;
    } else if (auto p = root->presenting_.lock()) {
        host = p->rootAncestor();
    }
    if (!host || !host->presented_) {
        UIReport::record("dismissal", "Nothing to dismiss from " + debugName());
        return;
    }
    // A presentation still running ends first, so that its completion keeps its order.
    if (auto running = host->transition(); running && !running->isDone()) running->finishNow();
    if (!host->presented_) {
        UIReport::record("dismissal", "Nothing to dismiss from " + debugName());
        return;
    }
    if (host->presented_->beingDismissed_) {
        UIReport::record("dismissal", "Attempt to dismiss from " + debugName() + " while a dismissal is in progress");
        return;
    }
    // The chain is everything stacked above the host: host presents A, A presents B gives [A, B].
    // willDisappear goes top down (B, then A).
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto vc = host->presented_; vc; vc = vc->presented_) chain.push_back(vc);
    for (auto& vc : chain) vc->beingDismissed_ = true;
    // After an overlay the host stayed Appeared, so it gets no calls.
    const bool hostReturns = host->appearance_ != AppearanceState::Appeared;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->beginAppearanceTransition(false, animated);
    if (hostReturns) host->beginAppearanceTransition(true, animated);
    // Links are cleared before the end calls, so didDisappear/didAppear observe the dismissed
    // state.
    auto finish = [host, chain, hostReturns, completion](PendingTransition&) {
        host->presented_.reset();
        for (auto& vc : chain) {
            vc->presenting_.reset();
            vc->presented_.reset();
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->endAppearanceTransition();
        if (hostReturns) host->endAppearanceTransition();
        for (auto& vc : chain) vc->beingDismissed_ = false;
        if (completion) completion();
    };
    auto t = PendingTransition::start(animated, false, kModalTransitionDuration, finish);
    if (!t->isDone()) {
        host->transition_ = t;
        // Stored on the host and the first dismissed screen only, as present does.
        chain.front()->transition_ = t;
    }
}

// Set only on change, to avoid a viewSafeAreaInsetsDidChange and layout request on every
// appearance.
void ViewController::applyWindowSafeArea() {
    const EdgeInsets insets = Window::key().safeAreaInsets();
    if (view_ && !(view_->safeAreaInsets() == insets)) view_->setSafeAreaInsets(insets);
}

// A repeat toward the state already entered returns early, and then children are not forwarded
// either. Appearing loads the view, applies the window's safe area before willAppear, and marks
// layout after it.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto self = shared_from_this();
    if (appearing) {
        if (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing) return;
        loadViewIfNeeded();
        appearance_ = AppearanceState::Appearing;
        appearanceAnimated_ = animated;
        applyWindowSafeArea();
        deliver(this, [this, animated] { viewWillAppear(animated); });
        view_->setNeedsLayout();
    } else {
        if (appearance_ == AppearanceState::Disappeared || appearance_ == AppearanceState::Disappearing) return;
        appearance_ = AppearanceState::Disappearing;
        appearanceAnimated_ = animated;
        deliver(this, [this, animated] { viewWillDisappear(animated); });
    }
    for (auto& child : childrenForAppearanceForwarding()) child->beginAppearanceTransition(appearing, animated);
}

// Outside Appearing/Disappearing this does nothing. The did-call reuses the animated flag recorded
// at begin.
void ViewController::endAppearanceTransition() {
    auto self = shared_from_this();
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        deliver(this, [this] { viewDidAppear(appearanceAnimated_); });
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        deliver(this, [this] { viewDidDisappear(appearanceAnimated_); });
    } else {
        return;
    }
    for (auto& child : childrenForAppearanceForwarding()) child->endAppearanceTransition();
}

// The demangled type name without its namespace, e.g. "platform::ViewController" gives
// "ViewController"; the mangled name is used if demangling fails.
std::string ViewController::debugName() const {
    if (!debugName_.empty()) return debugName_;
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace platform
