/*
 * Tests the order and timing of the appearance calls that navigation pushes, pops, stack changes,
 * presentations, dismissals and child containment send, both with and without animation. They also
 * test swipe-back gestures, the lifetime of transition coordinators, the batching of layout
 * requests and label sizing. The PlatformUILifeCycle fixture holds four recording screens and a
 * navigation controller. show() installs a stack in the key window and clears the log, so each
 * test checks only the lines its own change writes. Table-driven tests call uitest::resetUI and
 * rebuild these members for each case, so no case sees a screen left over from an earlier one.
 * SwipeDelegate and LiftingDelegate register observers on the running coordinator and record
 * whether each interaction and completion was cancelled.
 */
#include <algorithm>
#include <functional>

#include "platform/foundation/MainQueue.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UIDriver.h"
#include "platform_ui/UITestSupport.h"

using namespace platform;
using uitest::RecordingScreen;

namespace {

using Lines = std::vector<std::string>;

// Keeps the lines without ".did", which is what an animated change has logged before its duration
// runs out: loads and will-calls happen at once, did-calls only at the end. For a push, the five
// expected lines become "B.load", "A.willDisappear", "B.willAppear".
Lines withoutDid(const Lines& lines) {
    Lines out;
    for (auto& l : lines)
        if (l.find(".did") == std::string::npos) out.push_back(l);
    return out;
}

class PlatformUILifeCycle : public uitest::UIFixture {
public:
    // Set once per fixture instance; the table-driven tests reassign them for every case because
    // one fixture object runs all the cases.
    std::shared_ptr<RecordingScreen> a = screen("A"), b = screen("B"), c = screen("C"), d = screen("D");
    std::shared_ptr<NavigationController> nav = NavigationController::make(a);

    // The order matters: the stack is set without animation, then the controller becomes the
    // window's root so its top screen appears, then the queue is drained so pending work finishes,
    // and only then is the log cleared so setup lines never reach the expectations.
    void show(NavigationController::Stack stack) {
        nav->setViewControllers(std::move(stack), false);
        Window::key().setRootViewController(nav);
        env.runUntilIdle();
        log->clear();
    }
};

/// A screen that embeds a child screen when its view loads.
class ContainerScreen : public RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    // Must be set before the view loads, because viewDidLoad dereferences it.
    std::shared_ptr<ViewController> child;
    // Follows the containment order of add child, add its view, then didMove. The push case
    // expects C's load to follow B's load, and each of C's appearance calls to follow B's.
    void viewDidLoad() override {
        RecordingScreen::viewDidLoad();
        addChildViewController(child);
        view()->addSubview(child->view());
        child->didMoveToParentViewController(shared_from_this());
    }
};

// setUp builds the starting state and change performs the change with the animation flag. duration
// is how long an animated change runs before its did-calls. expected is the full log seen after a
// change without animation, or after the duration with one.
struct ChangeCase {
    const char* name;
    std::function<void(PlatformUILifeCycle&)> setUp;
    std::function<void(PlatformUILifeCycle&, bool animated)> change;
    TimeInterval duration;
    Lines expected;
};

TEST_F(PlatformUILifeCycle, ChangesSendTheAppearanceCallsInOrderAnimatedOrNot) {
    // Setting OverCurrentContext before the presentation keeps A on screen, so the overlay cases
    // expect only D's lines and no disappearance calls for A.
    auto overlayOf = [](PlatformUILifeCycle& t) {
        t.d->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
        return t.d;
    };
    const std::vector<ChangeCase> cases = {
        {"push", [](auto& t) { t.show({t.a}); }, [](auto& t, bool an) { t.nav->pushViewController(t.b, an); },
         kNavigationTransitionDuration, {"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
        {"pop", [](auto& t) { t.show({t.a, t.b}); }, [](auto& t, bool an) { t.nav->popViewController(an); },
         kNavigationTransitionDuration, {"A.load", "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}},
        {"pop to the root skips the middle", [](auto& t) { t.show({t.a, t.b, t.c}); },
         [](auto& t, bool an) { t.nav->popToViewController(t.a, an); }, kNavigationTransitionDuration,
         {"A.load", "C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}},
        {"set stack loads only the new top", [](auto& t) { t.show({t.a}); },
         [](auto& t, bool an) { t.nav->setViewControllers({t.c, t.d}, an); }, kNavigationTransitionDuration,
         {"D.load", "A.willDisappear", "D.willAppear", "A.didDisappear", "D.didAppear"}},
        {"present full screen", [](auto& t) { t.show({t.a}); }, [](auto& t, bool an) { t.a->present(t.b, an); },
         kModalTransitionDuration, {"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
        {"dismiss full screen",
         [](auto& t) {
             // The setup presents B without animation and clears the log, so only the dismissal's
             // four lines count; B is already loaded, so no load line is expected.
             t.show({t.a});
             t.a->present(t.b, false);
             t.log->clear();
         },
         [](auto& t, bool an) { t.b->dismiss(an); }, kModalTransitionDuration,
         {"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}},
        {"present over the current context", [](auto& t) { t.show({t.a}); },
         [overlayOf](auto& t, bool an) { t.a->present(overlayOf(t), an); }, kModalTransitionDuration,
         {"D.load", "D.willAppear", "D.didAppear"}},
        {"dismiss an overlay",
         [overlayOf](auto& t) {
             // Same pattern as the full-screen dismissal: D is already loaded and presented, and
             // only its own disappearance calls are expected.
             t.show({t.a});
             t.a->present(overlayOf(t), false);
             t.log->clear();
         },
         [](auto& t, bool an) { t.a->dismiss(an); }, kModalTransitionDuration, {"D.willDisappear", "D.didDisappear"}},
        {"push forwards to children",
         [](auto& t) {
             t.show({t.a});
             // Replaces t.b with a container that embeds C when its view loads. Pushing it logs
             // C's load and appearance calls right after B's.
             auto container = std::make_shared<ContainerScreen>("B", t.log);
             container->child = t.c;
             t.b = container;
         },
         [](auto& t, bool an) { t.nav->pushViewController(t.b, an); }, kNavigationTransitionDuration,
         {"B.load", "C.load", "A.willDisappear", "B.willAppear", "C.willAppear", "A.didDisappear", "B.didAppear",
          "C.didAppear"}},
    };
    // Every case runs twice, once without animation and once with it.
    for (const bool animated : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (animated ? " (animated)" : ""));
            // Resets the UI and rebuilds the screens and navigation controller, so no case shares
            // state with the one before it.
            uitest::resetUI();
            PlatformUILifeCycle* self = this;
            // this->c is needed because the loop variable c shadows the member.
            a = screen("A"), b = screen("B"), this->c = screen("C"), d = screen("D");
            nav = NavigationController::make(a);
            c.setUp(*self);
            c.change(*self, animated);
            env.runUntilIdle();
            // Without animation, runUntilIdle is enough to produce the whole expected log.
            if (!animated) {
                EXPECT_EQ(log->lines, c.expected);
                continue;
            }
            // With animation, the log is checked three times: at once, 0.01 before the duration,
            // and 0.01 after it. The did-calls must show up only at the last check.
            EXPECT_EQ(log->lines, withoutDid(c.expected)) << "at once";
            env.fastForwardBy(c.duration - 0.01);
            EXPECT_EQ(log->lines, withoutDid(c.expected)) << "just before the end";
            env.fastForwardBy(0.02);
            EXPECT_EQ(log->lines, c.expected) << "after the duration";
        }
    }
}

// These screens log parent moves too, as the expected "willMoveTo(Nav)" and "didMoveTo(none)"
// lines show; setDebugName supplies the "Nav" in those lines.
TEST_F(PlatformUILifeCycle, PushAndPopMoveScreensInAndOutOfTheStack) {
    auto root = screen("R", true), next = screen("N", true);
    nav = NavigationController::make(root);
    nav->setDebugName("Nav");
    Window::key().setRootViewController(nav);
    log->clear();
    nav->pushViewController(next, false);
    EXPECT_EQ(log->lines, (Lines{"N.willMoveTo(Nav)", "N.load", "R.willDisappear", "N.willAppear", "R.didDisappear",
                                 "N.didAppear", "N.didMoveTo(Nav)"}));
    EXPECT_EQ(next->parentViewController(), nav);
    log->clear();
    // popViewController returns the screen it removed; with only the root left, it returns
    // nullptr.
    EXPECT_EQ(nav->popViewController(false), next);
    EXPECT_EQ(log->lines, (Lines{"N.willMoveTo(none)", "N.willDisappear", "R.willAppear", "N.didDisappear",
                                 "R.didAppear", "N.didMoveTo(none)"}));
    EXPECT_EQ(next->parentViewController(), nullptr);
    EXPECT_EQ(nav->popViewController(false), nullptr) << "the root is never popped";
}

// A child added to a parent that is already visible loads and appears by the end of the three
// containment calls. Removing it makes it disappear and leaves the parent with no children.
TEST_F(PlatformUILifeCycle, ChildrenAddedToOrRemovedFromAVisibleParentAppearAndDisappear) {
    show({a});
    a->addChildViewController(c);
    a->view()->addSubview(c->view());
    c->didMoveToParentViewController(a);
    EXPECT_EQ(log->lines, (Lines{"C.load", "C.willAppear", "C.didAppear"}));
    log->clear();
    // Removal runs in the reverse order: willMove to nullptr, take the view out, then leave the
    // parent.
    c->willMoveToParentViewController(nullptr);
    c->view()->removeFromSuperview();
    c->removeFromParentViewController();
    EXPECT_EQ(log->lines, (Lines{"C.willDisappear", "C.didDisappear"}));
    EXPECT_TRUE(a->childViewControllers().empty());
}

// The presentation is animated, so it is fast-forwarded by the modal duration before the checks.
// Both A and the overlay count as appeared.
TEST_F(PlatformUILifeCycle, AnOverlayLeavesTheScreenBelowVisible) {
    show({a});
    d->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    a->present(d, true);
    env.fastForwardBy(kModalTransitionDuration);
    EXPECT_TRUE(a->isAppeared());
    EXPECT_TRUE(d->isAppeared());
    EXPECT_EQ(Window::key().visibleViewController(), d);
    // A sits inside nav, and nav is the presenter, yet asking A still answers with D.
    EXPECT_EQ(a->presentedViewController(), d) << "asked through the navigation controller";
    EXPECT_EQ(d->presentingViewController(), nav);
}

// A push without animation leaves no coordinator. An animated push has one until its duration
// ends, and the child's call returns the parent's coordinator.
TEST_F(PlatformUILifeCycle, TransitionCoordinatorExistsOnlyForAnimatedChanges) {
    show({a});
    nav->pushViewController(b, false);
    EXPECT_EQ(nav->transitionCoordinator(), nullptr);

    nav->pushViewController(c, true);
    auto coordinator = nav->transitionCoordinator();
    ASSERT_NE(coordinator, nullptr);
    EXPECT_EQ(c->transitionCoordinator(), coordinator) << "children ask their parent";
    int completions = 0;
    // The boolean result shows the completion was accepted. The completion runs once, uncancelled,
    // after C has appeared, and not before the full navigation duration.
    EXPECT_TRUE(coordinator->animateAlongsideTransition(nullptr, [&](const TransitionContext& ctx) {
        EXPECT_FALSE(ctx.cancelled);
        EXPECT_TRUE(c->isAppeared()) << "completions run after the appearance calls";
        ++completions;
    }));
    env.fastForwardBy(kNavigationTransitionDuration - 0.01);
    EXPECT_EQ(completions, 0);
    env.fastForwardBy(0.02);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->transitionCoordinator(), nullptr);
}

// The screen counts as being presented only while the animation runs. The completion fires once,
// just after the modal duration.
TEST_F(PlatformUILifeCycle, PresentationCompletesAfterItsDuration) {
    show({a});
    int done = 0;
    a->present(b, true, [&] { ++done; });
    EXPECT_TRUE(b->isBeingPresented());
    env.fastForwardBy(kModalTransitionDuration - 0.01);
    EXPECT_EQ(done, 0);
    env.fastForwardBy(0.02);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(b->isBeingPresented());
    // A dismissal without animation runs its completion before returning, so the count reaches 2
    // at once.
    b->dismiss(false, [&] { ++done; });
    EXPECT_EQ(done, 2) << "a change without animation completes at once";
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

// Two refusals are checked: A already presents B, and X is not in the window. Each adds one report
// under "presentation". Neither completion runs even after five seconds, and C never leaves
// Disappeared.
TEST_F(PlatformUILifeCycle, RefusedPresentationsAreReportedAndNeverComplete) {
    show({a});
    int done = 0;
    a->present(b, false);
    a->present(c, true, [&] { ++done; });
    EXPECT_EQ(UIReport::count("presentation"), 1u);
    EXPECT_NE(UIReport::lastMessage("presentation").find("already presenting B"), std::string::npos);

    auto offScreen = screen("X");
    offScreen->present(d, false, [&] { ++done; });
    EXPECT_EQ(UIReport::count("presentation"), 2u);
    EXPECT_NE(UIReport::lastMessage("presentation").find("not in the window hierarchy"), std::string::npos);

    env.fastForwardBy(5);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(c->appearanceState(), AppearanceState::Disappeared);
}

// Serves as both the navigation delegate and the gesture delegate. allow decides whether the swipe
// may begin. Each willShow that finds a coordinator registers one interaction observer and one
// completion observer, and didShow counts the shows that finished.
class SwipeDelegate : public NavigationControllerDelegate, public GestureRecognizerDelegate {
public:
    bool allow = true;
    int didShow = 0;
    std::vector<bool> interactionCancelled;
    std::vector<bool> completionCancelled;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return allow; }
    void navigationControllerWillShow(NavigationController& nav, const std::shared_ptr<ViewController>&, bool) override {
        // Asks the top screen, which forwards to its parent's coordinator; with no running change
        // there is nothing to observe.
        auto coordinator = nav.topViewController()->transitionCoordinator();
        if (!coordinator) return;
        coordinator->notifyWhenInteractionChanges(
            [this](const TransitionContext& ctx) { interactionCancelled.push_back(ctx.cancelled); });
        coordinator->animateAlongsideTransition(
            nullptr, [this](const TransitionContext& ctx) { completionCancelled.push_back(ctx.cancelled); });
    }
    void navigationControllerDidShow(NavigationController&, const std::shared_ptr<ViewController>&, bool) override {
        ++didShow;
    }
};

TEST_F(PlatformUILifeCycle, ACompletedSwipeBackPopsAndACancelledOneChangesNothing) {
    auto delegate = std::make_shared<SwipeDelegate>();
    UIDriver ui;
    show({a, b});
    nav->setDelegate(delegate);
    nav->interactivePopGestureRecognizer()->setDelegate(delegate);
    // An abandoned swipe starts showing A, then reverses: A disappears and B reappears. The stack
    // keeps both screens, both observers see cancelled true, and didShow stays at 0.
    ASSERT_TRUE(ui.swipeBack(false));
    env.fastForwardBy(kNavigationTransitionDuration);
    EXPECT_EQ(log->lines, (Lines{"B.willDisappear", "A.load", "A.willAppear", "A.willDisappear", "B.willAppear",
                                 "A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(delegate->interactionCancelled, (std::vector<bool>{true}));
    EXPECT_EQ(delegate->completionCancelled, (std::vector<bool>{true}));
    EXPECT_EQ(delegate->didShow, 0);
    EXPECT_EQ(b->parentViewController(), nav);

    log->clear();
    // A completed swipe keeps both screens until the animation ends; the pop and didShow come
    // after the duration.
    ASSERT_TRUE(ui.swipeBack(true));
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the pop ends with the animation";
    env.fastForwardBy(kNavigationTransitionDuration);
    EXPECT_EQ(log->lines, (Lines{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_EQ(nav->viewControllers(), (NavigationController::Stack{a}));
    EXPECT_EQ(delegate->interactionCancelled, (std::vector<bool>{true, false}));
    EXPECT_EQ(delegate->completionCancelled, (std::vector<bool>{true, false}));
    EXPECT_EQ(delegate->didShow, 1);
    EXPECT_EQ(b->parentViewController(), nullptr);
}

// Asks for a change from the swipe's interaction handler, as a flow that ends on a completed swipe back does.
class LiftingDelegate : public SwipeDelegate {
public:
    // Called from the interaction-change handler, so the requested change arrives while the swipe
    // is still ending.
    std::function<void()> onLift;
    bool lifted = false;
    void navigationControllerWillShow(NavigationController& nav, const std::shared_ptr<ViewController>& vc,
                                      bool animated) override {
        auto coordinator = nav.topViewController()->transitionCoordinator();
        // Non-interactive changes, such as the change that onLift itself starts, are skipped, so
        // the base observers are registered only once per swipe. The base registers first, so its
        // interaction observer records before onLift runs.
        if (!coordinator || !coordinator->isInteractive()) return;
        SwipeDelegate::navigationControllerWillShow(nav, vc, animated);
        coordinator->notifyWhenInteractionChanges([this](const TransitionContext&) {
            lifted = true;
            if (onLift) onLift();
        });
    }
};

struct ChangeWhenTheSwipeLifts {
    const char* name;
    bool completed;
    std::function<void(PlatformUILifeCycle&)> change;
    Lines stack;  // after everything ended
    Lines off;    // screens that left the stack
};

// The change waits for the swipe's own end and then applies: nothing is dropped, nothing crashes, and the
// swipe's completion runs once with the outcome the finger decided.
TEST_F(PlatformUILifeCycle, AChangeAskedForWhenTheSwipeLiftsAppliesAfterTheSwipe) {
    const std::vector<ChangeWhenTheSwipeLifts> cases = {
        {"pop to the root, animated", true, [](auto& t) { t.nav->popToRootViewController(true); }, {"A"}, {"B", "C"}},
        {"pop, not animated", true, [](auto& t) { t.nav->popViewController(false); }, {"A"}, {"B", "C"}},
        {"set the stack", true, [](auto& t) { t.nav->setViewControllers({t.a}, false); }, {"A"}, {"B", "C"}},
        {"push", true, [](auto& t) { t.nav->pushViewController(t.d, true); }, {"A", "B", "D"}, {"C"}},
        {"pop after an abandoned swipe", false, [](auto& t) { t.nav->popViewController(true); }, {"A", "B"}, {"C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::resetUI();
        a = screen("A"), b = screen("B"), this->c = screen("C"), d = screen("D");
        nav = NavigationController::make(a);
        // Starts with three screens, so a completed swipe pops C and leaves B on top.
        show({a, b, this->c});
        auto delegate = std::make_shared<LiftingDelegate>();
        // Captures the case by reference; it lives for the whole iteration in which the swipe
        // runs.
        delegate->onLift = [&] { c.change(*this); };
        nav->setDelegate(delegate);
        nav->interactivePopGestureRecognizer()->setDelegate(delegate);
        UIDriver ui;
        ASSERT_TRUE(ui.swipeBack(c.completed)) << ui.lastFailure();
        EXPECT_TRUE(delegate->lifted);
        env.fastForwardBy(1);
        Lines names;
        for (auto& vc : nav->viewControllers()) names.push_back(vc->debugName());
        EXPECT_EQ(names, c.stack);
        // Each observer fires exactly once, with cancelled equal to !completed, even though a
        // change was requested mid-swipe.
        EXPECT_EQ(delegate->interactionCancelled, (std::vector<bool>{!c.completed}));
        EXPECT_EQ(delegate->completionCancelled, (std::vector<bool>{!c.completed}));
        EXPECT_FALSE(nav->isTransitioning());
        EXPECT_EQ(nav->topViewController()->appearanceState(), AppearanceState::Appeared);
        // Only the screens named in off are checked. In the push case C was swiped off while D
        // stays, so the expected stack is A, B, D.
        for (const auto& vc : {a, b, this->c, d}) {
            if (std::find(c.off.begin(), c.off.end(), vc->debugName()) == c.off.end()) continue;
            EXPECT_EQ(vc->parentViewController(), nullptr) << vc->debugName();
            EXPECT_EQ(vc->appearanceState(), AppearanceState::Disappeared) << vc->debugName();
        }
    }
}

TEST_F(PlatformUILifeCycle, AnAnimatedChangeEndsEvenWhenItsScreenMovesOnToAnotherOne) {
    show({a});
    auto delegate = std::make_shared<SwipeDelegate>();
    nav->setDelegate(delegate);
    // The presentation starts while the push is still animating.
    nav->pushViewController(b, true);
    // The presentation takes the navigation controller's place for the running push.
    nav->present(d, true);
    env.fastForwardBy(1);
    // The push still ended despite the presentation started during it: the delegate saw exactly
    // one show, and B is no longer moving.
    EXPECT_EQ(delegate->didShow, 1) << "the push ended";
    EXPECT_FALSE(b->isMovingToParentViewController());
    EXPECT_EQ(nav->presentedViewController(), d);
    EXPECT_EQ(d->appearanceState(), AppearanceState::Appeared);
}

struct ChangeNeverEnding {
    const char* name;
    // Builds the starting stack from x and y. change then starts an animated change that involves
    // y.
    NavigationController::Stack (*stack)(const std::shared_ptr<ViewController>& x,
                                         const std::shared_ptr<ViewController>& y);
    std::function<void(NavigationController& nav, const std::shared_ptr<ViewController>& y)> change;
};

// A change whose end never runs (the process ends mid-animation, the main queue is dropped) keeps nothing alive:
// once the window and every other holder let go, its screens and navigation controller go, together with what
// a completion of its coordinator captured (a flow's screens and coordinators). The screens hold their running
// change weakly; the clock's scheduled end holds it, and dropping that end drops it.
TEST_F(PlatformUILifeCycle, AChangeWhoseEndNeverRunsKeepsNoScreenAlive) {
    using Screen = std::shared_ptr<ViewController>;
    // Captureless lambdas, so they convert to the function pointer the case struct stores.
    auto one = [](const Screen& x, const Screen&) { return NavigationController::Stack{x}; };
    auto two = [](const Screen& x, const Screen& y) { return NavigationController::Stack{x, y}; };
    const std::vector<ChangeNeverEnding> cases = {
        {"a pop", two, [](NavigationController& nav, const Screen&) { nav.popViewController(true); }},
        {"a push", one, [](NavigationController& nav, const Screen& y) { nav.pushViewController(y, true); }},
        {"a presentation", one, [](NavigationController& nav, const Screen& y) { nav.present(y, true); }},
        {"a dismissal", one,
         [](NavigationController& nav, const Screen& y) {
             // Presenting without animation first makes the running change a dismissal.
             nav.present(y, false);
             nav.dismiss(true);
         }},
        {"a swipe back, lifted", two, [](NavigationController&, const Screen&) { UIDriver().swipeBack(true); }},
        {"a swipe back, abandoned", two, [](NavigationController&, const Screen&) { UIDriver().swipeBack(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<ViewController> weakX, weakY, weakNav;
        {
            Screen x = screen("X"), y = screen("Y");
            auto navigation = NavigationController::make();
            navigation->setViewControllers(c.stack(x, y), false);
            Window::key().setRootViewController(navigation);
            env.runUntilIdle();
            c.change(*navigation, y);
            // Every case must leave a running coordinator that y can reach.
            auto coordinator = y->transitionCoordinator();
            ASSERT_NE(coordinator, nullptr);
            // What a flow's completion holds: its screens and whatever holds them.
            coordinator->animateAlongsideTransition(nullptr, [navigation, x, y](const TransitionContext&) {});
            weakX = x, weakY = y, weakNav = navigation;
            // The window gives up its root controller, so the scheduled end is the last holder of
            // the change.
            Window::key().resetForTesting();
        }
        // The end scheduled on the clock never runs.
        Clock::installMock(TaskEnvironment::kDefaultWallStart);
        // Dropping the queued end releases the change and its completion, and with it every
        // screen.
        MainQueue::shared().discardAll();
        EXPECT_TRUE(weakNav.expired());
        EXPECT_TRUE(weakX.expired());
        EXPECT_TRUE(weakY.expired());
    }
}

// Three refusals are checked: a one-screen stack, a delegate that says no, and a disabled
// recognizer. After a second, the stack still has two screens.
TEST_F(PlatformUILifeCycle, TheSwipeBackDoesNotBeginWhenRefused) {
    auto delegate = std::make_shared<SwipeDelegate>();
    nav->interactivePopGestureRecognizer()->setDelegate(delegate);
    UIDriver ui;
    show({a});
    EXPECT_FALSE(ui.swipeBack(true)) << "one screen";
    nav->pushViewController(b, false);
    delegate->allow = false;
    EXPECT_FALSE(ui.swipeBack(true)) << "the delegate refuses";
    delegate->allow = true;
    nav->interactivePopGestureRecognizer()->setEnabled(false);
    EXPECT_FALSE(ui.swipeBack(true)) << "disabled";
    env.fastForwardBy(1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(PlatformUILifeCycle, WithoutADelegateTheSwipeBackFollowsTheBackButton) {
    UIDriver ui;
    show({a});
    nav->pushViewController(b, false);
    b->navigationItem()->setHidesBackButton(true);
    // With no gesture delegate, a hidden back button stops the swipe.
    EXPECT_FALSE(ui.swipeBack(true)) << "the back button is hidden";
    // A delegate of the gesture's own decides by itself.
    auto delegate = std::make_shared<SwipeDelegate>();
    nav->interactivePopGestureRecognizer()->setDelegate(delegate);
    // A gesture delegate that allows it lets the swipe begin even though the back button is
    // hidden.
    EXPECT_TRUE(ui.swipeBack(true));
    env.fastForwardBy(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(PlatformUILifeCycle, LayoutRequestsRunOncePerMainQueueTurn) {
    show({a});
    a->layoutPasses = 0;
    // Two requests before the queue turns still give exactly one pass, and no pass happens until
    // then.
    a->view()->setNeedsLayout();
    a->view()->setNeedsLayout();
    EXPECT_EQ(a->layoutPasses, 0);
    env.runUntilIdle();
    EXPECT_EQ(a->layoutPasses, 1);

    // The inset change is reported to the screen at once, but its layout waits for the next queue
    // turn.
    Window::key().setSafeAreaInsets({44, 0, 34, 0});
    EXPECT_EQ(a->safeAreaChanges, 1);
    env.runUntilIdle();
    EXPECT_EQ(a->layoutPasses, 2);
    nav->pushViewController(b, false);
    // B is pushed after the inset change and still gets the window's insets.
    EXPECT_EQ(b->safeAreaChanges, 1) << "a screen that appears gets the window's insets";
}

// A label measures itself: a character half the font size wide, a line 1.2 times the font size high, wrapped
// at the preferred width only when it may take several lines.
TEST(PlatformUILabel, IntrinsicSizeWrapsAtThePreferredWidthOnly) {
    struct Case {
        const char* name;
        const char* text;
        int lines;
        double preferredWidth;
        Size size;
    };
    // A named string, so the c_str pointers in the table stay valid through the loop.
    const std::string twenty(20, 'x');
    // With font size 10, a character is 5 wide and a line is 12 high. "Hello" gives 25×12. The
    // longest paragraph of "abc\nabcdef" has 6 characters over 2 lines, giving 30×24. Twenty
    // characters are 100 wide. At 50 that is 10 per line over 2 lines (50×24). At 30 it is 6 per
    // line over 4 lines (30×48), capped at 3 lines (30×36). A lines value of 1 never wraps.
    const Case cases[] = {
        {"one line", "Hello", 1, 0, {25, 12}},
        {"a line per paragraph", "abc\nabcdef", 0, 0, {30, 24}},
        {"no preferred width: no wrapping", twenty.c_str(), 0, 0, {100, 12}},
        {"one line does not wrap", twenty.c_str(), 1, 50, {100, 12}},
        {"wrapped at 50 pt", twenty.c_str(), 0, 50, {50, 24}},
        {"wrapped at 30 pt", twenty.c_str(), 0, 30, {30, 48}},
        {"at most three lines", twenty.c_str(), 3, 30, {30, 36}},
        {"no text", "", 0, 30, {0, 0}},
    };
    for (const auto& c : cases) {
        Label label;
        label.setFont(Font::system(10));
        label.setText(std::string(c.text));
        label.setNumberOfLines(c.lines);
        label.setPreferredMaxLayoutWidth(c.preferredWidth);
        EXPECT_EQ(label.intrinsicContentSize(), c.size) << c.name;
    }
}

}  // namespace
