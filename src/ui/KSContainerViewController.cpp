/*
 * Hosts a flow step's screen in a scroll view with a separator line and a stack of bottom buttons
 * built from the step's actions, and turns the back swipe into a callback.
 * KSContainerViewController builds its layout in loadView and watches the scroll view's content
 * size from viewDidLoad to show or hide the separator. It rebuilds its buttons whenever actions
 * are set from an embedded content provider. KSSwipeToBackViewController borrows the navigation
 * controller's delegate and its pop gesture's delegate while it is shown, passes the host's
 * earlier state from one such screen to the next, and gives it back when it disappears.
 * KSSwipableContainerViewController wraps a KSContainerViewController as a child and copies its
 * navigation item.
 */
#include "ui/KSContainerViewController.h"

#include <algorithm>

#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

// --- container ---

KSContainerViewController::KSContainerViewController() { setDebugName("KSContainerViewController"); }

// A token of 0 means viewDidLoad never registered an observer, so there is nothing to remove; a
// scroll view that is already gone needs no removal either.
KSContainerViewController::~KSContainerViewController() {
    if (auto scroll = scrollView_.lock(); scroll && contentSizeObservation_) {
        scroll->removeContentSizeObserver(contentSizeObservation_);
    }
}

void KSContainerViewController::loadView() {
    // The container's layout: a scroll view with the content view inside, a separator line, and the stack of
    // bottom buttons above the bottom indent.
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto scroll = std::make_shared<platform::ScrollView>(platform::Rect{0, 0, 375, 700});
    auto content = platform::View::make(platform::Rect{0, 0, 375, 700});
    auto line = platform::View::make(platform::Rect{0, 700, 375, 0.5});
    auto stack = std::make_shared<platform::StackView>(platform::Rect{16, 708, 343, 80});
    scroll->setAccessibilityIdentifier("scrollView");
    content->setAccessibilityIdentifier("contentView");
    line->setAccessibilityIdentifier("separator");
    line->setBackgroundColor(platform::Color::rgb(207, 213, 217));
    stack->setAccessibilityIdentifier("buttons");
    stack->setSpacing(8);
    root->addSubview(scroll);
    scroll->addSubview(content);
    root->addSubview(line);
    root->addSubview(stack);
    // The zero-height constraint starts inactive; viewDidLayoutSubviews switches it on whenever
    // there are no actions, and the indent of 16 only grows with the safe area.
    auto zeroHeight = platform::LayoutConstraint::make("buttonsZeroHeight", 0, stack);
    auto indent = platform::LayoutConstraint::make("bottomIndent", 16, stack);
    indent->setActive(true);
    layoutConstraints_ = {zeroHeight, indent};
    separator_ = line;
    scrollView_ = scroll;
    contentView_ = content;
    stackView_ = stack;
    buttonsZeroHeight_ = zeroHeight;
    bottomIndent_ = indent;
    setView(root);
}

void KSContainerViewController::viewDidLoad() {
    auto scroll = scrollView_.lock();
    if (!scroll) return;
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    // The capture is weak so the observer does not keep the controller alive; the cast is needed
    // because weak_from_this gives the base ViewController type.
    contentSizeObservation_ = scroll->addContentSizeObserver([weakSelf](platform::ScrollView&) {
        if (auto self = std::dynamic_pointer_cast<KSContainerViewController>(weakSelf.lock())) self->updateSeparator();
    });
}

void KSContainerViewController::viewDidLayoutSubviews() {
    // This is checked on each layout pass, so the buttons collapse at the next layout after
    // setActions, not at once.
    if (auto constraint = buttonsZeroHeight_.lock()) constraint->setActive(actions_.empty());
}

void KSContainerViewController::viewSafeAreaInsetsDidChange() {
    auto indent = bottomIndent_.lock();
    if (!indent) return;
    // Taking the larger value means the indent never shrinks: 16 with a bottom inset of 34 becomes
    // 34, and a later inset of 0 leaves it at 34.
    indent->setConstant(std::max(indent->constant(), view()->safeAreaInsets().bottom));
}

void KSContainerViewController::updateSeparator() {
    auto scroll = scrollView_.lock();
    auto line = separator_.lock();
    if (!scroll || !line) return;
    const double contentHeight = scroll->contentSize().height;
    // Example: bounds 700, contentInset.top 0 and adjustedContentInset.top 44 give 656 visible; a
    // content height of 600 hides the line and 800 shows it.
    const double visibleHeight =
        scroll->bounds().height() - scroll->contentInset().top - scroll->adjustedContentInset().top;
    line->setHidden(visibleHeight >= contentHeight);
}

void KSContainerViewController::embedContentViewController(const std::shared_ptr<platform::ViewController>& viewController) {
    if (!viewController) return;
    // Actions are taken before the child is added; a controller that provides no actions leaves
    // the current buttons as they are.
    if (auto provider = std::dynamic_pointer_cast<KSContentActionsProvider>(viewController)) {
        setActions(provider->actions());
    }
    ks_addChildViewController(shared_from_this(), viewController, contentView(), true);
}

void KSContainerViewController::refreshContentActions() {
    if (childViewControllers().empty()) return;
    // Only the first child is asked, which is the one embedContentViewController adds to the
    // content view.
    if (auto provider = std::dynamic_pointer_cast<KSContentActionsProvider>(childViewControllers().front())) {
        setActions(provider->actions());
    }
}

void KSContainerViewController::setActions(std::vector<std::shared_ptr<KSContentAction>> actions) {
    actions_ = std::move(actions);
    auto stack = stackView();
    if (!stack) return;
    // This is a value copy, so removing views from the stack does not disturb the loop.
    const auto arranged = stack->arrangedSubviews();
    for (const auto& view : arranged) {
        stack->removeArrangedSubview(view);
        view->removeFromSuperview();
    }
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    for (std::size_t index = 0; index < actions_.size(); ++index) {
        const auto& action = actions_[index];
        // A null action gets no button, but the index still advances so that tags match positions
        // in actions_: [A, null, B] gives tags 0 and 2.
        if (!action) continue;
        auto button = KSRoundCornersButton::makeButtonWithStyle(
            action->type == KSContentActionTypePrimary ? KSButtonStylePrimary : KSButtonStyleSecondary);
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        button->setTag(static_cast<std::int64_t>(index));
        button->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control& control) {
            auto self = std::dynamic_pointer_cast<KSContainerViewController>(weakSelf.lock());
            if (self) self->actionButtonDidPress(static_cast<platform::Button&>(control));
        });
        button->setTitle(action->title, platform::kControlStateNormal);
        button->setEnabled(action->enabled);
        platform::LayoutConstraint::make("height", 48, button)->setActive(true);
        stack->addArrangedSubview(button);
    }
}

void KSContainerViewController::actionButtonDidPress(platform::Button& button) {
    const auto index = button.tag();
    // A tag outside the current actions, for example from a button of an older action list, is
    // ignored.
    if (index < 0 || index >= static_cast<std::int64_t>(actions_.size())) return;
    auto action = actions_[static_cast<std::size_t>(index)];
    if (action && action->actionHandler) action->actionHandler();
}

// --- swipe to back ---

void KSSwipeToBackViewController::viewWillAppear(bool) {
    auto nav = navigationController();
    if (!nav) return;
    navigation_ = nav;
    auto gesture = nav->interactivePopGestureRecognizer();
    auto current = gesture->delegate();
    // When another swipe-to-back screen holds the gesture, its saved host state is inherited, so
    // the host's own delegate travels along the chain. Otherwise the current delegate is saved
    // unless one is saved already and the current one is null.
    if (auto previous = std::dynamic_pointer_cast<KSSwipeToBackViewController>(current)) {
        if (previous.get() != this) hostGesture_ = previous->hostGesture_;
    } else if (!hostGesture_.saved || current) {
        hostGesture_ = HostGestureState{true, current, gesture->isEnabled()};
    }
    gesture->setDelegate(std::dynamic_pointer_cast<KSSwipeToBackViewController>(shared_from_this()));
}

void KSSwipeToBackViewController::viewDidAppear(bool) {
    auto nav = navigationController();
    if (!nav) return;
    navigation_ = nav;
    auto current = nav->delegate();
    // Same hand-over as for the gesture in viewWillAppear, but for the navigation controller's
    // delegate; the gesture is then enabled whatever its host state was.
    if (auto previous = std::dynamic_pointer_cast<KSSwipeToBackViewController>(current)) {
        if (previous.get() != this) hostDelegate_ = previous->hostDelegate_;
    } else if (!hostDelegate_.saved || current) {
        hostDelegate_ = HostState{true, current};
    }
    auto self = std::dynamic_pointer_cast<KSSwipeToBackViewController>(shared_from_this());
    nav->setDelegate(self);
    nav->interactivePopGestureRecognizer()->setEnabled(true);
}

void KSSwipeToBackViewController::viewDidDisappear(bool) {
    auto nav = navigation_.lock();
    if (!nav) return;
    // The pointer is cast to the delegate base so it compares with the same subobject address that
    // delegate() returns; nothing is restored if another screen has taken over since.
    if (nav->delegate().get() == static_cast<platform::NavigationControllerDelegate*>(this)) {
        nav->setDelegate(hostDelegate_.delegate.lock());
    }
    auto gesture = nav->interactivePopGestureRecognizer();
    if (gesture->delegate().get() == static_cast<platform::GestureRecognizerDelegate*>(this)) {
        // If no host state was ever saved, the gesture is left disabled.
        gesture->setEnabled(hostGesture_.saved ? hostGesture_.enabled : false);
        gesture->setDelegate(hostGesture_.delegate.lock());
    }
}

bool KSSwipeToBackViewController::gestureRecognizerShouldBegin(platform::GestureRecognizer&) {
    auto nav = navigation_.lock();
    // This falls back to the live navigation controller when the stored one is gone or was never
    // set.
    if (!nav) nav = navigationController();
    // Two or more screens are required so that there is a screen to go back to.
    return onSwipeToBackDidOccur && nav && nav->viewControllers().size() >= 2;
}

void KSSwipeToBackViewController::navigationControllerWillShow(platform::NavigationController& nav,
                                                               const std::shared_ptr<platform::ViewController>&, bool) {
    auto top = nav.topViewController();
    auto coordinator = top ? top->transitionCoordinator() : nullptr;
    // Without a transition coordinator there is nothing to watch.
    if (!coordinator) return;
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    coordinator->notifyWhenInteractionChanges([weakSelf](const platform::TransitionContext& context) {
        if (auto self = std::dynamic_pointer_cast<KSSwipeToBackViewController>(weakSelf.lock())) {
            self->interactionChangedWithContext(context);
        }
    });
}

void KSSwipeToBackViewController::interactionChangedWithContext(const platform::TransitionContext& context) {
    if (context.cancelled || !onSwipeToBackDidOccur) return;
    // The callback is copied first, so it survives if calling it clears or replaces
    // onSwipeToBackDidOccur.
    auto callback = onSwipeToBackDidOccur;
    callback();
}

// --- swipable container ---

std::shared_ptr<KSSwipableContainerViewController> KSSwipableContainerViewController::makeSwipableContainerViewController() {
    auto container = std::make_shared<KSSwipableContainerViewController>();
    container->setDebugName("KSSwipableContainerViewController");
    // Loading the view here runs viewDidLoad, which creates containerViewController; without it,
    // embedContentViewController would return without doing anything.
    container->loadViewIfNeeded();
    return container;
}

void KSSwipableContainerViewController::viewDidLoad() {
    containerViewController = KSCommonViewControllersFactory::containerViewController();
    ks_addChildViewController(shared_from_this(), containerViewController);
}

void KSSwipableContainerViewController::embedContentViewController(
    const std::shared_ptr<platform::ViewController>& viewController) {
    if (!containerViewController) return;
    containerViewController->embedContentViewController(viewController);
    // The outer item takes the inner container's bar items and title once, right after the embed;
    // later changes to the inner item are not copied.
    auto inner = containerViewController->navigationItem();
    navigationItem()->setLeftBarButtonItems(inner->leftBarButtonItems());
    navigationItem()->setRightBarButtonItems(inner->rightBarButtonItems());
    navigationItem()->setTitle(inner->title());
}

void KSSwipableContainerViewController::refreshContentActions() {
    // Before viewDidLoad has created the inner container this does nothing.
    if (containerViewController) containerViewController->refreshContentActions();
}

}  // namespace kestrune
