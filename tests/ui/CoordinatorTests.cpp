// Coordinator base, view presenters and their factory, the navigation controller's look, the containment
// helpers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/SearchController.h"
#include "ui/KSUITestSupport.h"
#include "ui/KSAppearance.h"
#include "gateway/KSFlowScope.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSDetailsViewPresenter.h"
#include "ui/KSNavigationController.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewExtensions.h"
#include "ui/KSViewPresenterFactory.h"

using namespace kestrune;
using uifoundation::UIFoundationFixture;

namespace {

// A child coordinator that pushes or presents one screen named "step" through its presenter.
// `done()` hides it with animation and calls `finishFlow(42)` only in the hide's completion. The
// completion holds the coordinator weakly, so it runs even after the test has dropped its own
// reference.
class StepCoordinator : public KSBaseCoordinator {
public:
    explicit StepCoordinator(std::shared_ptr<KSViewPresenterProtocol> presenter) : presenter_(std::move(presenter)) {}
    // The screen is created on each start and kept in `screen`, so tests can compare it with the
    // top screen.
    void start() override {
        screen = std::make_shared<platform::ViewController>();
        screen->setDebugName("step");
        presenter_->showViewController(screen);
    }
    void done() {
        auto weakSelf = weakFromThisAs<StepCoordinator>();
        presenter_->hideViewControllerAnimated(true, [weakSelf] {
            if (auto self = weakSelf.lock(); self && self->finishFlow) self->finishFlow(42);
        });
    }
    std::function<void(int)> finishFlow;
    std::shared_ptr<platform::ViewController> screen;

private:
    std::shared_ptr<KSViewPresenterProtocol> presenter_;
};

// A parent that starts one StepCoordinator. Its child list is the child's only owner. When the
// child finishes, the parent removes it and records its result. `runningChild` is weak, so a test
// can see that the child was released.
class ParentCoordinator : public KSBaseCoordinator {
public:
    explicit ParentCoordinator(std::shared_ptr<KSViewPresenterProtocol> presenter) : presenter_(std::move(presenter)) {}
    void start() override {
        auto child = std::make_shared<StepCoordinator>(presenter_);
        auto weakSelf = weakFromThisAs<ParentCoordinator>();
        std::weak_ptr<StepCoordinator> weakChild = child;
        // Both captures are weak. The child stores this closure, so holding the child strongly
        // would keep it alive after its removal.
        child->finishFlow = [weakSelf, weakChild](int result) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeChildCoordinator(weakChild.lock());
            self->results.push_back(result);
        };
        addChildCoordinator(child);
        child->start();
        runningChild = child;
    }
    std::vector<int> results;
    std::weak_ptr<StepCoordinator> runningChild;

private:
    std::shared_ptr<KSViewPresenterProtocol> presenter_;
};

}  // namespace

// Adding the same object twice keeps one entry, and adding null is ignored, which leaves 2
// entries. Removal goes by identity, and `childCoordinators()` hands out a copy.
TEST(UICoordinator, ChildListKeepsOneEntryPerObjectAndRemovesByIdentity) {
    auto parent = std::make_shared<KSBaseCoordinator>();
    auto a = std::make_shared<KSBaseCoordinator>();
    auto b = std::make_shared<KSBaseCoordinator>();
    parent->addChildCoordinator(a);
    parent->addChildCoordinator(a);
    parent->addChildCoordinator(nullptr);
    parent->addChildCoordinator(b);
    ASSERT_EQ(parent->childCoordinators().size(), 2u);

    const auto before = parent->childCoordinators();
    // Removing a coordinator that is not a child, or removing null, leaves the list unchanged.
    parent->removeChildCoordinator(std::make_shared<KSBaseCoordinator>());  // not a child
    parent->removeChildCoordinator(nullptr);
    EXPECT_EQ(parent->childCoordinators().size(), 2u);
    parent->removeChildCoordinator(a);
    ASSERT_EQ(parent->childCoordinators().size(), 1u);
    EXPECT_EQ(parent->childCoordinators()[0].get(), b.get());
    // A copy taken before the change keeps its old content.
    ASSERT_EQ(before.size(), 2u);
    // `before` still lists `a` first: it is a copy, not a view of the live list.
    EXPECT_EQ(before[0].get(), a.get());
}

TEST_F(UIFoundationFixture, UICoordinatorChildFinishesAfterItsScreenIsGoneAndIsReleased) {
    auto parent = std::make_shared<ParentCoordinator>(KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav));
    parent->start();
    settle();
    auto child = parent->runningChild.lock();
    ASSERT_TRUE(child);
    EXPECT_EQ(nav->topViewController(), child->screen);
    EXPECT_EQ(parent->childCoordinators().size(), 1u);

    child->done();
    // After this reset, the parent's child list is the only owner. Once the child is removed,
    // `runningChild` must expire.
    child.reset();
    // The hide is animated, so the result arrives only when the pop ends in `settle()`.
    EXPECT_TRUE(parent->results.empty()) << "finishFlow waits for the pop to end";
    settle();
    EXPECT_EQ(parent->results, std::vector<int>{42});
    EXPECT_TRUE(parent->childCoordinators().empty());
    EXPECT_TRUE(parent->runningChild.expired()) << "the finished child is released";
    // `home` is the fixture's root screen, so the pop leaves it on top again.
    EXPECT_EQ(nav->topViewController(), home);
}

struct PresenterCase {
    const char* name;
    bool modal;
    bool animated;
};

// Gives gtest the case's name when it prints a parameter.
void PrintTo(const PresenterCase& c, std::ostream* os) { *os << c.name; }

class UIPresenterTransitions : public UIFoundationFixture, public ::testing::WithParamInterface<PresenterCase> {};

// For each presenter kind, an animated show or hide ignores touches once while it runs. During
// that time a Back tap is refused. Touches come back before the completion runs, which sees 0. An
// immediate change completes during the call itself, so its completion is checked without
// `settle()`.
TEST_P(UIPresenterTransitions, IgnoreTouchesOnceAndEndBeforeTheCompletion) {
    const auto& c = GetParam();
    std::shared_ptr<KSViewPresenterProtocol> presenter =
        c.modal ? std::shared_ptr<KSViewPresenterProtocol>(KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(home))
                : KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    auto screen = std::make_shared<platform::ViewController>();
    std::vector<int> ignoringAtCompletion;

    presenter->showViewController(screen, c.animated, [&] { ignoringAtCompletion.push_back(ignoring()); });
    if (c.animated) {
        EXPECT_EQ(ignoring(), 1) << "touches are ignored once while the change runs";
        EXPECT_TRUE(ignoringAtCompletion.empty());
        EXPECT_FALSE(ui.tapBarItem("Back"));
        settle();
    }
    EXPECT_EQ(ignoringAtCompletion, std::vector<int>{0});
    EXPECT_TRUE(screen->isAppeared());

    ignoringAtCompletion.clear();
    presenter->hideViewControllerAnimated(c.animated, [&] { ignoringAtCompletion.push_back(ignoring()); });
    if (c.animated) {
        EXPECT_EQ(ignoring(), 1);
        EXPECT_TRUE(ignoringAtCompletion.empty());
    }
    settle();
    EXPECT_EQ(ignoringAtCompletion, std::vector<int>{0});
    EXPECT_FALSE(screen->isAppeared());
    // Zero means each begin of ignoring touches was matched by exactly one end.
    EXPECT_EQ(platform::Application::shared().unbalancedEnds(), 0);
    EXPECT_EQ(platform::Window::key().visibleViewController(), home);
}

INSTANTIATE_TEST_SUITE_P(UI, UIPresenterTransitions,
                         ::testing::Values(PresenterCase{"PushAnimated", false, true},
                                           PresenterCase{"PushImmediate", false, false},
                                           PresenterCase{"ModalAnimated", true, true},
                                           PresenterCase{"ModalImmediate", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFoundationFixture, UIPresenterRefusedTransitionsStillEndIgnoringTouches) {
    auto modal = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(home);
    auto first = std::make_shared<platform::ViewController>();
    modal->showViewController(first, false, nullptr);
    ASSERT_EQ(home->presentedViewController(), first);

    // The platform refuses a second presentation: touches come back, nothing is shown, no completion.
    int completions = 0;
    // `first` is still presented, so this presentation is refused. Touches come back at once and
    // the completion never runs.
    modal->showViewController(std::make_shared<platform::ViewController>(), true, [&] { ++completions; });
    EXPECT_EQ(ignoring(), 0);
    settle();
    EXPECT_EQ(completions, 0);

    // The modal hide dismisses whatever the screen presents.
    modal->hideViewControllerAnimated(true, [&] { ++completions; });
    settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(home->presentedViewController(), nullptr);

    // Nothing left to dismiss: touches come back and the completion runs at once.
    modal->hideViewControllerAnimated(true, [&] { ++completions; });
    EXPECT_EQ(ignoring(), 0);
    EXPECT_EQ(completions, 2);

    // A push of a screen already on the stack is refused and still ends ignoring.
    auto details = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    // `home` is already on the stack, so the push is refused and completes at once, bringing the
    // count to 3. The stack is left unchanged.
    details->showViewController(home, true, [&] { ++completions; });
    EXPECT_EQ(ignoring(), 0);
    EXPECT_EQ(completions, 3) << "the refused push ends at once";
    EXPECT_EQ(nav->viewControllers(), platform::NavigationController::Stack{home});
    // A pop at the root pops nothing and ends at once.
    details->hideViewControllerAnimated(true, [&] { ++completions; });
    EXPECT_EQ(ignoring(), 0);
    EXPECT_EQ(completions, 4);
    settle();
    EXPECT_EQ(completions, 4) << "each completion once";
    EXPECT_EQ(platform::Application::shared().unbalancedEnds(), 0);
}

// Two launches on the host's navigation controller (which has no owner): what the older one presents over it works
// for the older launch and waits while the newer launch's screen is on top; its named close takes its screen and the
// screens it pushed above it, never the newer launch's; what it still waits to show when it closes is dropped.
TEST_F(UIFoundationFixture, UIPresentersOfACoveredLaunchWaitAndCloseTheirOwnScreens) {
    auto older = std::make_shared<KSFlowScope>();
    auto newer = std::make_shared<KSFlowScope>();
    auto olderPush = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    olderPush->setFlowScope(older);
    auto newerPush = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    newerPush->setFlowScope(newer);
    auto details = std::make_shared<platform::ViewController>();
    auto rename = std::make_shared<platform::ViewController>();
    auto booster = std::make_shared<platform::ViewController>();
    // The stack becomes home, details, rename, booster, with the newer launch's screen on top.
    olderPush->showViewController(details, false, nullptr);
    olderPush->showViewController(rename, false, nullptr);
    newerPush->showViewController(booster, false, nullptr);

    auto overlayPresenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nav);
    overlayPresenter->setFlowScope(older);
    auto overlay = std::make_shared<platform::ViewController>();
    int shown = 0, gone = 0;
    // The overlay is queued, not shown: `booster`, which belongs to the newer launch, is on top.
    // `shown` stays 0 until that screen goes.
    overlayPresenter->showViewControllerWhenTheWayIsFree(overlay, false, [&] { ++shown; }, [&] { ++gone; });
    settle();
    EXPECT_EQ(shown, 0) << "shown over the newer launch";
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    // The newer launch's screen goes: the older launch's rename screen is on top, the overlay shows, as its.
    newerPush->hideViewController(booster, false, nullptr);
    settle();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(nav->presentedViewController(), overlay);
    EXPECT_EQ(KSFlowScope::ofScreen(overlay.get()), older);
    overlayPresenter->hideViewControllerAnimated(false, nullptr);
    settle();

    // Covered again, the older launch closes the details: they go with the rename screen, the newer launch's stays.
    newerPush->showViewController(booster, false, nullptr);
    int closed = 0;
    // Closing `details` also takes `rename`, which the older launch pushed above it. `booster`
    // stays, so the stack is home, booster.
    olderPush->hideViewController(details, true, [&] { ++closed; });
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(nav->viewControllers(), (platform::NavigationController::Stack{home, booster}));

    // What a covered launch waits to show is dropped when it closes.
    auto waiting = std::make_shared<platform::ViewController>();
    // Queued while `booster` covers the older launch. Closing the older scope drops it, so it is
    // never presented and `shown` stays 1.
    overlayPresenter->showViewControllerWhenTheWayIsFree(waiting, false, [&] { ++shown; }, [&] { ++gone; });
    older->close();
    newerPush->hideViewController(booster, false, nullptr);
    settle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(ignoring(), 0);
    EXPECT_EQ(platform::Application::shared().unbalancedEnds(), 0);
}

TEST_F(UIFoundationFixture, UIPresenterBaseShowsNothingAndNeverCompletes) {
    // The base presenter shows and hides nothing. Its completions never run, it reports type None
    // and not modal, and it leaves touches alone.
    KSViewPresenter base;
    int completions = 0;
    base.showViewController(std::make_shared<platform::ViewController>(), false, [&] { ++completions; });
    base.hideViewControllerAnimated(false, [&] { ++completions; });
    settle();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(base.type(), KSViewPresenterTypeNone);
    EXPECT_FALSE(base.isModal());
    EXPECT_EQ(ignoring(), 0);
}

TEST_F(UIFoundationFixture, UIPresenterFinalizeRunsTheStepOnceEvenWithoutCoordinator) {
    auto details = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    int runs = 0;
    // No transition is running, so the step runs during the call. A null step is accepted.
    details->finalizeTransitionAnimated(true, [&] { ++runs; });  // no transition running: at once
    EXPECT_EQ(runs, 1);
    details->finalizeTransitionAnimated(false, nullptr);  // nothing to run
    nav->pushViewController(std::make_shared<platform::ViewController>(), true);
    // A push is running, so the step waits until the push ends in `settle()` and then runs once.
    details->finalizeTransitionAnimated(true, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    settle();
    EXPECT_EQ(runs, 2);
}

TEST_F(UIFoundationFixture, UIPresenterFactoryTypesAndNullCases) {
    auto pushed = std::make_shared<platform::ViewController>();
    nav->pushViewController(pushed, false);
    auto loose = std::make_shared<platform::ViewController>();

    // The details presenter takes the navigation controller that holds `pushed`. The modal
    // presenter keeps the loose screen as its presenting screen.
    auto details = KSViewPresenterFactory::makeViewPresenterWithViewController(pushed, KSViewPresenterTypeDetails);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->type(), KSViewPresenterTypeDetails);
    EXPECT_FALSE(details->isModal());
    EXPECT_EQ(std::dynamic_pointer_cast<KSDetailsViewPresenter>(details)->navigationController(), nav);

    auto modal = KSViewPresenterFactory::makeViewPresenterWithViewController(loose, KSViewPresenterTypeModal);
    ASSERT_TRUE(modal);
    EXPECT_TRUE(modal->isModal());
    EXPECT_EQ(std::dynamic_pointer_cast<KSModalViewPresenter>(modal)->presentingViewController(), loose);

    struct NullCase {
        const char* name;
        std::shared_ptr<platform::ViewController> screen;
        std::int64_t type;
    };
    // The factory answers null for types 0, 3 and -1, for a details presenter over a screen in no
    // navigation controller, and for a null screen.
    for (const auto& c : {NullCase{"type 0", pushed, 0}, NullCase{"type 3", pushed, 3}, NullCase{"type -1", pushed, -1},
                          NullCase{"details without navigation", loose, 2}, NullCase{"no screen", nullptr, 1}}) {
        EXPECT_EQ(KSViewPresenterFactory::makeViewPresenterWithViewController(c.screen, c.type), nullptr) << c.name;
    }
    EXPECT_EQ(KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav)->navigationController(), nav);
}

TEST_F(UIFoundationFixture, UIAppearanceStylesBarsAndSearchFields) {
    // A null bar is ignored. A real bar gets the brand font at size 18 and the title color.
    KSAppearance::setupNavigationBarAppearance(nullptr);  // ignored
    KSAppearance::setupNavigationBarAppearance(nav->navigationBar());
    const auto& attributes = nav->navigationBar()->titleTextAttributes();
    ASSERT_TRUE(attributes.font && attributes.color);
    EXPECT_EQ(*attributes.font, (platform::Font{"Kestrune Sans", 18}));
    EXPECT_EQ(*attributes.color, platform::Color::rgb(0, 17, 85));

    auto own = KSNavigationController::make(std::make_shared<platform::ViewController>());
    // A fresh KSNavigationController has no title attributes until its view loads. After loading,
    // its attributes equal the styled bar's.
    EXPECT_FALSE(own->navigationBar()->titleTextAttributes().font) << "styled when its view loads";
    own->loadViewIfNeeded();
    EXPECT_EQ(own->navigationBar()->titleTextAttributes(), attributes);

    platform::SearchBar bar;
    bar.setPlaceholder("Search devices");
    ks_applyStyle(bar);
    auto field = ks_underlyingTextField(bar);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->font(), KSAppearance::brandFont(18));
    EXPECT_EQ(field->textColor(), platform::Color::white(0.2));
    ASSERT_TRUE(field->attributedPlaceholder());
    EXPECT_EQ(field->attributedPlaceholder()->string(), "Search devices");
    // The placeholder keeps its text and is colored white at 187/255, about 0.733.
    EXPECT_EQ(field->attributedPlaceholder()->attributesAt(0).color, platform::Color::white(187.0 / 255.0));
}

namespace {
class MarkedScreen : public platform::ViewController {};
class OtherScreen : public platform::ViewController {};
// The presenter of a launch acts on its launch's screens only. Two launches share the host's navigation controller,
// the newer one's screen on top: the older launch's hide takes its own top screen out from under it, its show puts
// the new screen under it, and a hide with none of its screens left does nothing; the newer launch pops as usual.
// Each hide and show completes once, in its launch's scope.
TEST_F(UIFoundationFixture, UIPresenterOfALaunchActsOnItsOwnScreensOnly) {
    // Two launches share `nav`. Each presenter is bound to one scope, and pushed screens carry
    // that scope.
    auto olderScope = KSFlowScope::launch();
    auto newerScope = KSFlowScope::launch();
    auto older = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    older->setFlowScope(olderScope);
    auto newer = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    newer->setFlowScope(newerScope);
    auto screen = [](const char* name) {
        auto s = std::make_shared<platform::ViewController>();
        s->setDebugName(name);
        return s;
    };
    auto names = [this] {
        std::vector<std::string> out;
        for (const auto& s : nav->viewControllers()) out.push_back(s->debugName());
        return out;
    };
    std::vector<std::shared_ptr<KSFlowScope>> completedIn;
    // Each completion records the scope that is current when it runs. The final list shows that
    // every completion runs in its own launch's scope.
    auto completion = [&completedIn] { completedIn.push_back(KSFlowScope::current()); };

    older->showViewController(screen("older 1"), false, completion);
    older->showViewController(screen("older 2"), false, completion);
    newer->showViewController(screen("newer 1"), false, completion);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"home", "older 1", "older 2", "newer 1"}));
    EXPECT_EQ(KSFlowScope::ofScreen(nav->viewControllers()[1].get()), olderScope) << "a pushed screen carries its launch";

    // The older launch's show goes in under `newer 1` rather than on top.
    older->showViewController(screen("older 3"), true, completion);  // a late answer of the older flow
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"home", "older 1", "older 2", "older 3", "newer 1"}));
    // Two older hides take `older 3` and then `older 2`, the older launch's top screens, from
    // under `newer 1`, leaving home, older 1, newer 1.
    older->hideViewControllerAnimated(true, completion);
    older->hideViewControllerAnimated(true, completion);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"home", "older 1", "newer 1"})) << "the newer screen was touched";
    EXPECT_EQ(nav->topViewController()->debugName(), "newer 1");

    newer->hideViewControllerAnimated(true, completion);  // the newer flow's Back: a pop
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"home", "older 1"}));
    // The newer launch has no screens left, so this hide changes nothing but still completes in
    // its scope. That gives nine completions in all: four shows, two older hides, two newer hides
    // and the last older hide.
    newer->hideViewControllerAnimated(true, completion);  // nothing of it is left: nothing happens
    older->hideViewControllerAnimated(true, completion);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"home"}));
    EXPECT_EQ(completedIn, (std::vector<std::shared_ptr<KSFlowScope>>{olderScope, olderScope, newerScope, olderScope,
                                                                       olderScope, olderScope, newerScope, newerScope,
                                                                       olderScope}));
    // No change is left holding touches ignored.
    EXPECT_FALSE(platform::Application::shared().isIgnoringInteractionEvents());
}

}  // namespace
