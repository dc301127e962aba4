// Container and swipe-back hosts, overlay and error screen, progress and activity, table model, GIF timing,
// analytics of the common screens.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/Label.h"
#include "ui/KSUITestSupport.h"
#include "ui/KSAttributedText.h"
#include "ui/KSButtons.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSImageHelpers.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSTableModel.h"
#include "ui/KSTableViewCellWithSeparators.h"
#include "ui/KSViewPresenterFactory.h"

using namespace kestrune;
using uifoundation::UIFoundationFixture;

namespace {

// A view controller that also serves as the content-action provider; actions() returns whatever
// the test puts into list, so each test decides which buttons the container builds and can change
// the actions afterwards.
class ContentScreen : public platform::ViewController, public KSContentActionsProvider {
public:
    std::vector<std::shared_ptr<KSContentAction>> actions() override { return list; }
    std::vector<std::shared_ptr<KSContentAction>> list;
};

// Builds a small GIF in memory with one frame per entry of delays, in the given order; an empty
// vector gives data with no frames at all, which the GIF test expects to produce no image.
std::string gif(const std::vector<int>& delays) {
    std::string data = "GIF89a";
    data += std::string("\x01\x00\x01\x00\x00\x00\x00", 7);
    for (int d : delays) {
        data += std::string("\x21\xF9\x04\x00", 4);
        // Each delay is stored as two bytes, low byte first (d & 0xFF, then d >> 8), so delays up
        // to 65535 survive unchanged.
        data += static_cast<char>(d & 0xFF);
        data += static_cast<char>((d >> 8) & 0xFF);
        data += std::string("\x00\x00", 2);
        data += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        data += std::string("\x02\x02\x44\x01\x00", 5);
    }
    data += "\x3B";
    return data;
}

}  // namespace

// Buttons come from the content's actions in list order: tags follow position (0, 1, 2), not the
// numbers 0, 1, 5 passed with the actions. Only the first button gets the primary style. The
// zero-height constraint collapses the button area only when there are no actions.
TEST_F(UIFoundationFixture, UIContainerTurnsActionsIntoButtonsAndCollapsesWithoutThem) {
    auto container = KSCommonViewControllersFactory::containerViewController();
    // The stack view must exist right after the factory call, because the test reaches it before
    // the container is ever pushed or shown.
    ASSERT_TRUE(container && container->stackView()) << "outlets are connected at once";
    auto content = std::make_shared<ContentScreen>();
    int pressed = -1;
    // Each handler records its own number in pressed, so the tap on "Skip" can be checked to reach
    // exactly the second action.
    content->list = {KSContentAction::actionWithTitle("Next", 0, [&] { pressed = 0; }),
                     KSContentAction::actionWithTitle("Skip", 1, [&] { pressed = 1; }),
                     KSContentAction::actionWithTitle("Later", 5, [&] { pressed = 5; })};
    content->setTitle("Step");
    container->embedContentViewController(content);
    nav->pushViewController(container, false);
    env.runUntilIdle();

    // arranged is a reference into the stack view's list; after the refresh the test reads
    // arrangedSubviews() again instead of relying on it.
    const auto& arranged = container->stackView()->arrangedSubviews();
    ASSERT_EQ(arranged.size(), 3u);
    // The expected style by position: only index 0 is primary, every later button is secondary.
    const std::int64_t styles[] = {KSButtonStylePrimary, KSButtonStyleSecondary, KSButtonStyleSecondary};
    for (std::size_t i = 0; i < 3; ++i) {
        auto button = std::dynamic_pointer_cast<KSRoundCornersButton>(arranged[i]);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->tag(), static_cast<std::int64_t>(i));
        EXPECT_EQ(button->styleId(), styles[i]);
        ASSERT_TRUE(button->constraintWithIdentifier("height"));
        // Every generated button carries a constraint named "height" with a constant of 48 pt.
        EXPECT_EQ(button->constraintWithIdentifier("height")->constant(), 48);
    }
    // With three actions the collapse constraint stays inactive, so the button area keeps its
    // height.
    EXPECT_FALSE(container->buttonsZeroHeightConstraint()->isActive());
    EXPECT_EQ(ui.title(), "Step");
    EXPECT_TRUE(ui.tapButton("Skip"));
    EXPECT_EQ(pressed, 1);

    // Disabled only shows after a refresh.
    content->list[0]->enabled = false;
    // Changing the action's enabled flag alone does not reach the button; it stays enabled until
    // the container rereads its actions.
    EXPECT_TRUE(arranged[0] && std::static_pointer_cast<platform::Button>(arranged[0])->isEnabled());
    // refreshContentActions asks the content screen for its actions again, so the first button now
    // reflects enabled == false.
    container->refreshContentActions();
    EXPECT_FALSE(std::static_pointer_cast<platform::Button>(container->stackView()->arrangedSubviews()[0])->isEnabled());

    // An empty action list only activates the zero-height constraint after a layout pass, which is
    // why setNeedsLayout and runUntilIdle come before each check.
    container->setActions({});
    container->view()->setNeedsLayout();
    env.runUntilIdle();
    EXPECT_TRUE(container->buttonsZeroHeightConstraint()->isActive());
    // Giving the actions back deactivates the collapse constraint after the next layout, so
    // collapsing can be undone.
    container->setActions(content->list);
    container->view()->setNeedsLayout();
    env.runUntilIdle();
    EXPECT_FALSE(container->buttonsZeroHeightConstraint()->isActive());
}

// The separator appears only when the content is taller than the visible area. The cases put the
// boundary at 450, the 500 pt frame less the 20 and 30 pt insets: 450 stays hidden and 451 shows
// it.
TEST_F(UIFoundationFixture, UIContainerSeparatorShowsWhenContentIsTallerThanTheVisibleArea) {
    auto container = KSCommonViewControllersFactory::containerViewController();
    auto scroll = container->scrollView();
    scroll->setFrame(platform::Rect{0, 0, 375, 500});
    scroll->setContentInset(platform::EdgeInsets{20, 0, 0, 0});
    scroll->setAdjustedContentInset(platform::EdgeInsets{30, 0, 0, 0});
    struct Case {
        double height;
        bool hidden;
    };
    // The last case, 100 after 900, shows that visibility is worked out again on every
    // content-size change rather than staying on once shown.
    for (const auto& c : {Case{300, true}, Case{450, true}, Case{451, false}, Case{900, false}, Case{100, true}}) {
        scroll->setContentSize(platform::Size{375, c.height});
        EXPECT_EQ(container->separator()->isHidden(), c.hidden) << c.height;
    }
    // The bottom indent only grows.
    container->bottomIndentConstraint()->setConstant(16);
    // A bottom safe-area inset of 34, larger than the constant of 16, raises the bottom indent to
    // 34.
    container->view()->setSafeAreaInsets(platform::EdgeInsets{0, 0, 34, 0});
    EXPECT_EQ(container->bottomIndentConstraint()->constant(), 34);
    // A smaller inset of 10 leaves the indent at 34, because the indent only ever grows.
    container->view()->setSafeAreaInsets(platform::EdgeInsets{0, 0, 10, 0});
    EXPECT_EQ(container->bottomIndentConstraint()->constant(), 34);
}

// Outside tests nothing sets the content size by hand: layout gives the container's scroll view the height
// of the content screen, and the separator follows what the content does.
TEST_F(UIFoundationFixture, UIContainerSeparatorFollowsTheLaidOutContent) {
    auto container = KSCommonViewControllersFactory::containerViewController();
    auto content = std::make_shared<ContentScreen>();
    auto text = std::make_shared<platform::Label>();
    text->setNumberOfLines(0);
    text->setText("A short text.");
    content->view()->addSubview(text);
    container->embedContentViewController(content);
    nav->pushViewController(container, false);
    env.runUntilIdle();
    const auto scroll = container->scrollView();
    // The content is laid out to the scroll view's own width, so only the height can exceed the
    // visible area.
    EXPECT_EQ(scroll->contentSize().width, scroll->bounds().width());
    EXPECT_GT(scroll->contentSize().height, 0);
    EXPECT_TRUE(container->separator()->isHidden()) << "short content";

    std::string page;
    // Sixty lines make the label far taller than the visible area, which must show the separator.
    for (int i = 0; i < 60; ++i) page += "One more line of the long explanation.\n";
    struct Step {
        const char* name;
        std::function<void()> change;
        bool hidden;
    };
    // Two 400 pt views: content holding one of them still fits the visible area, while content
    // holding both does not.
    auto first = std::make_shared<platform::View>(platform::Rect{0, 0, 375, 400});
    auto second = std::make_shared<platform::View>(platform::Rect{0, 0, 375, 400});
    const std::vector<Step> steps = {
        {"the text grows past the visible area", [&] { text->setText(page); }, false},
        {"the text shrinks again", [&] { text->setText("Short again."); }, true},
        {"a 400 pt view joins", [&] { content->view()->addSubview(first); }, true},
        {"a second one", [&] { content->view()->addSubview(second); }, false},
        {"the first is hidden", [&] { first->setHidden(true); }, true},
        {"a height constraint makes the second 900 pt", [&] {
             // The 900 pt height constraint outweighs the view's 400 pt frame, so the second view
             // alone now makes the content too tall.
             platform::LayoutConstraint::make("height", 900, second)->setActive(true);
         }, false},
        {"it leaves", [&] { second->removeFromSuperview(); }, true},
    };
    // Each change is followed by runUntilIdle so that layout recomputes the content size before
    // the separator is checked; the failure message prints that height.
    for (const auto& step : steps) {
        step.change();
        env.runUntilIdle();
        EXPECT_EQ(container->separator()->isHidden(), step.hidden) << step.name << ": content height "
                                                                   << scroll->contentSize().height;
    }
}

// An info button's title wraps at the title label's real width, and the content is as high as the lines it
// wraps to: the first layout pass sets the wrapping width and has the content measured again.
TEST_F(UIFoundationFixture, UIInfoButtonIsAsHighAsTheLinesItsTitleWrapsTo) {
    // At 38 characters per 327 pt line, this 59-character title wraps onto two lines.
    const std::string longTitle = "Why do I need to press the pairing buttons on both devices?";  // 59 characters
    // 17 × 1.2 gives 20.4 pt per line, so two lines are 40.8 pt.
    const double line = 17 * 1.2;  // the title font's line; 38 characters fit the 327 pt label
    auto lone = std::make_shared<KSInfoButton>();
    lone->setFrame(platform::Rect{24, 0, 327, 44});
    lone->setTitle(longTitle, platform::kControlStateNormal);
    // Before any layout the label has no wrapping width, so the title is measured as a single line
    // of 20.4 pt.
    EXPECT_EQ(lone->intrinsicContentSize().height, line) << "no layout pass yet: one line";
    // The first layout pass copies the label's real width, 327, into preferredMaxLayoutWidth,
    // after which the height becomes 2 × 20.4 = 40.8.
    lone->layoutIfNeeded();
    EXPECT_EQ(lone->titleLabel()->preferredMaxLayoutWidth(), 327);
    EXPECT_EQ(lone->titleLabel()->frame().size.width, 327);
    EXPECT_EQ(lone->intrinsicContentSize().height, 2 * line);

    auto container = KSCommonViewControllersFactory::containerViewController();
    auto content = std::make_shared<ContentScreen>();
    auto info = std::make_shared<KSInfoButton>();
    info->setFrame(platform::Rect{24, 0, 327, 44});
    info->setTitle("What is pairing?", platform::kControlStateNormal);
    content->view()->addSubview(info);
    container->embedContentViewController(content);
    nav->pushViewController(container, false);
    env.runUntilIdle();
    const auto scroll = container->scrollView();
    // oneLine is the laid-out content height with the short title.
    const double oneLine = scroll->contentSize().height;
    EXPECT_GE(oneLine, line);
    info->setTitle(longTitle, platform::kControlStateNormal);
    env.runUntilIdle();
    // Switching to the long title adds exactly one 20.4 pt line to the content height, so the
    // container measures the content again once the wrapping width is known.
    EXPECT_EQ(scroll->contentSize().height, oneLine + line);
    EXPECT_EQ(info->titleLabel()->preferredMaxLayoutWidth(), 327);
}

namespace {
// An empty type serving as both the navigation and the gesture delegate, so the test can check by
// identity that the host gets the same object back on both.
class HostDelegate : public platform::NavigationControllerDelegate, public platform::GestureRecognizerDelegate {};
}  // namespace

TEST_F(UIFoundationFixture, UISwipeBackCallsBackOnlyWhenCompletedAndGivesTheHostItsStateBack) {
    auto hostDelegate = std::make_shared<HostDelegate>();
    nav->setDelegate(hostDelegate);
    nav->interactivePopGestureRecognizer()->setDelegate(hostDelegate);
    // The host starts with back swipe disabled; the container must later give back this false, not
    // leave the gesture enabled.
    nav->interactivePopGestureRecognizer()->setEnabled(false);

    auto container = KSSwipableContainerViewController::makeSwipableContainerViewController();
    container->embedContentViewController(std::make_shared<ContentScreen>());
    int swipes = 0;
    auto presenter = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    presenter->showViewController(container);
    settle();
    // While its flow is shown, the container replaces the host as the navigation controller's
    // delegate.
    EXPECT_EQ(nav->delegate().get(), static_cast<platform::NavigationControllerDelegate*>(container.get()));
    // With no onSwipeToBackDidOccur set, a swipe does not begin at all, even one that would
    // complete.
    EXPECT_FALSE(ui.swipeBack(true)) << "no callback set: the swipe does not begin";

    container->onSwipeToBackDidOccur = [&] { ++swipes; };
    // swipeBack(false) begins a swipe and abandons it; the callback must not run and the container
    // stays on top.
    EXPECT_TRUE(ui.swipeBack(false));
    settle();
    EXPECT_EQ(swipes, 0) << "an abandoned swipe";
    EXPECT_EQ(nav->topViewController(), container);

    // A completed swipe runs the callback once and pops back to home.
    EXPECT_TRUE(ui.swipeBack(true));
    settle();
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(nav->topViewController(), home);
    // The flow ended: the host's delegate and back-swipe state are back.
    EXPECT_EQ(nav->delegate(), hostDelegate);
    // The gesture delegate is handed back to the host as well as the navigation delegate.
    EXPECT_EQ(nav->interactivePopGestureRecognizer()->delegate(), hostDelegate);
    // The gesture's enabled state is restored to the host's false.
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
}

// One policy case: name labels the test, policy is the raw hiding-policy value, order is the
// expected event sequence after the first tap, and overlayGone says whether the overlay is
// dismissed by then.
struct PolicyCase {
    const char* name;
    std::uint64_t policy;
    std::vector<std::string> order;
    bool overlayGone;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }

// Combines the shared fixture with the policy cases so each case gets a clean window and
// analytics.
class UIErrorOverlayPolicies : public UIFoundationFixture, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(UIErrorOverlayPolicies, HandlerHideAndFinishInOrder) {
    const auto& c = GetParam();
    std::vector<std::string> events;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nav);
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle("No connection", "Check your Wi-Fi.");
    // The handler records whether the overlay is still presented when it runs, which tells whether
    // the hide came before or after it.
    auto action = KSErrorScreenAction::actionWithTitle("Try again", 0, [&] {
        events.push_back(nav->presentedViewController() ? "handler (shown)" : "handler (hidden)");
    });
    // The raw values 0, 1, 2 and 9 come from the cases; 9 matches no named policy.
    action->hidingPolicy = c.policy;
    descriptor->addAction(action);
    descriptor->addAction(KSErrorScreenAction::actionWithTitle("Cancel", 2, [] {}));
    // "DeviceList/Error" is the analytics state reported when the overlay shows; the listener
    // records it without the relay's root.
    auto error = std::make_shared<KSOverlayErrorCoordinator>(descriptor, presenter, "DeviceList/Error");
    error->finishFlow = [&] { events.push_back("finish"); };
    error->start();
    settle();
    EXPECT_EQ(listener->events, std::vector<std::string>{"state DeviceList/Error"});
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"No connection", "Check your Wi-Fi."}));
    auto buttons = ui.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // The second action, "Cancel", is drawn with the secondary style.
    EXPECT_EQ(std::static_pointer_cast<platform::Button>(buttons[1].view)->styleId(), KSButtonStyleSecondary);
    // A tap on the background reaches the overlay and does nothing: the screen did not allow it to dismiss.
    ASSERT_TRUE(ui.tapOverlayBackground()) << ui.lastFailure();
    // The background tap is given time to act; no handler or finishFlow may run and the overlay
    // stays up.
    settle();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(nav->presentedViewController());

    ASSERT_TRUE(ui.tapButton("Try again"));
    settle();
    // Policy 0 hides first, so the handler sees the overlay gone, then finish runs. Policy 1 runs
    // the handler while shown, then hides and finishes. Policy 2 runs only the handler. The
    // unknown 9 runs the handler and finishFlow but leaves the overlay presented.
    EXPECT_EQ(events, c.order);
    EXPECT_EQ(nav->presentedViewController() == nullptr, c.overlayGone);
    // Only with keep-shown can the button be tapped again; the handler then runs a second time, so
    // events holds two entries and no "finish".
    if (c.policy == KSErrorScreenActionHidingPolicyKeepShown) {
        ASSERT_TRUE(ui.tapButton("Try again"));
        EXPECT_EQ(events.size(), 2u) << "the handler runs again, finishFlow never";
    }
    // The state is reported once, however often the screen is seen.
    EXPECT_EQ(listener->events, std::vector<std::string>{"state DeviceList/Error"});
}

// Each case's name becomes the test-name suffix, so names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    UI, UIErrorOverlayPolicies,
    ::testing::Values(PolicyCase{"HideBeforeHandler", 0, {"handler (hidden)", "finish"}, true},
                      PolicyCase{"HideAfterHandler", 1, {"handler (shown)", "finish"}, true},
                      PolicyCase{"KeepShown", 2, {"handler (shown)"}, false},
                      PolicyCase{"Unknown", 9, {"handler (shown)", "finish"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each iteration builds a fresh descriptor and coordinator, so the two runs share nothing but the
// navigation controller.
TEST_F(UIFoundationFixture, UIErrorOverlayBackgroundTapDismissesOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        int finished = 0;
        int handled = 0;
        auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle("Oops", "");
        descriptor->allowTapBackgroundToDismiss = allowed;
        descriptor->addAction(KSErrorScreenAction::actionWithTitle("OK", 0, [&] { ++handled; }));
        auto error = std::make_shared<KSOverlayErrorCoordinator>(
            descriptor, KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nav), "E");
        error->finishFlow = [&] { ++finished; };
        error->start();
        settle();
        // The tap must reach the overlay in both runs; lastFailure explains it if it does not.
        ASSERT_TRUE(ui.tapOverlayBackground()) << ui.lastFailure();
        settle();
        EXPECT_EQ(finished, allowed ? 1 : 0);
        // A background tap never runs an action's handler, even when it dismisses the overlay.
        EXPECT_EQ(handled, 0);
        EXPECT_EQ(nav->presentedViewController() == nullptr, allowed);
        if (!allowed) {
            // When dismissing is not allowed the overlay is still up, so it is removed by hand
            // before the next iteration presents again.
            nav->dismiss(false);
        }
    }
}

// An error that arrives while another screen is up over the same window (a question the user has not answered)
// waits for it to go and then shows; one whose screen has left finishes at once, leaving its parent's children.
TEST_F(UIFoundationFixture, UIErrorOverlayWaitsForAnotherScreenToGoOrFinishesWhenItsScreenLeft) {
    // The parent keeps the error coordinator as a child for as long as it waits or shows.
    auto parent = std::make_shared<KSBaseCoordinator>();
    auto question = std::make_shared<platform::ViewController>();
    // The question is presented over the current context, so the navigation controller already has
    // a presented screen when the error arrives.
    question->setModalPresentationStyle(platform::ModalPresentationStyle::OverCurrentContext);
    nav->present(question, false);
    int handled = 0;
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle("No result", "");
    descriptor->addAction(KSErrorScreenAction::actionWithTitle("OK", 0, [&] { ++handled; }));
    // home, the root of nav, is the screen the error belongs to; it is on screen but covered by
    // the question.
    auto error = KSOverlayErrorCoordinator::runAsChild(*parent, descriptor, home, std::string("Error"));
    settle();
    EXPECT_EQ(nav->presentedViewController(), question);
    EXPECT_TRUE(error->isWaitingToShow());
    EXPECT_EQ(parent->childCoordinators().size(), 1u);
    // No presentation was even attempted while the question was up; UIReport would count one as
    // "presentation".
    EXPECT_EQ(platform::UIReport::count("presentation"), 0u) << "the phone would have refused it";

    // Dismissing the question lets the waiting error present itself during the following settle.
    nav->dismiss(false);
    settle();
    EXPECT_FALSE(error->isWaitingToShow());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"No result"});
    ASSERT_TRUE(ui.tapButton("OK"));
    settle();
    EXPECT_EQ(handled, 1);
    // Once the OK handler has run, the coordinator leaves its parent's children.
    EXPECT_TRUE(parent->childCoordinators().empty());
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    // Its screen is no longer on screen: nothing can be shown, and the step ends at once.
    auto gone = std::make_shared<platform::ViewController>();
    // gone was never put in the window, so the coordinator ends at once: no child remains and
    // nothing is presented or reported.
    KSOverlayErrorCoordinator::runAsChild(*parent, descriptor, gone, std::string("Error"));
    settle();
    EXPECT_TRUE(parent->childCoordinators().empty());
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(platform::UIReport::count("presentation"), 0u);
}

// An error raised while its screen is only covered by a push waits for it (the phone refuses a presentation on a
// screen that is not on screen) and shows once the screen is back on top; it works as ever then.
TEST_F(UIFoundationFixture, UIErrorOverlayRaisedUnderAPushShowsWhenItsScreenIsBack) {
    auto parent = std::make_shared<KSBaseCoordinator>();
    auto below = std::make_shared<platform::ViewController>();
    nav->pushViewController(below, false);
    // below is covered by a second pushed screen, so it is not on screen when the error is raised
    // for it.
    nav->pushViewController(std::make_shared<platform::ViewController>(), false);
    int handled = 0;
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle("No result", "");
    descriptor->addAction(KSErrorScreenAction::actionWithTitle("OK", 0, [&] { ++handled; }));
    auto error = KSOverlayErrorCoordinator::runAsChild(*parent, descriptor, below, std::string("Error"));
    settle();
    EXPECT_TRUE(error->isWaitingToShow());
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    // While waiting, the coordinator stays among the parent's children.
    EXPECT_EQ(parent->childCoordinators().size(), 1u) << "kept, not dropped";

    // The pop is animated; settle lets it finish, after which below is on top and the waiting
    // overlay shows.
    nav->popViewController(true);
    settle();
    EXPECT_FALSE(error->isWaitingToShow());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"No result"});
    ASSERT_TRUE(ui.tapButton("OK")) << ui.lastFailure();
    settle();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(parent->childCoordinators().empty());
    // Neither the wait nor the later show produced a refused presentation.
    EXPECT_EQ(platform::UIReport::count("presentation"), 0u);
}

// A button pressed just before the flow ended (its coordinators gone while the overlay slides away): the
// handler never runs in the ended flow.
TEST_F(UIFoundationFixture, UIErrorOverlayRunsNoHandlerOnceItsCoordinatorIsGone) {
    // Only parent holds the coordinator tree here; the value runAsChild returns is dropped.
    auto parent = std::make_shared<KSBaseCoordinator>();
    int handled = 0;
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle("No result", "");
    descriptor->addAction(KSErrorScreenAction::actionWithTitle("Try again", 0, [&] { ++handled; }));
    KSOverlayErrorCoordinator::runAsChild(*parent, descriptor, home, std::string("Error"));
    settle();
    ASSERT_TRUE(ui.tapButton("Try again"));  // hides first, animated, then runs the handler
    // Dropping the parent while the hide animation runs ends the flow before the handler would
    // run, so handled stays 0 and the overlay is still removed.
    parent.reset();
    settle();
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// A plain TEST: the overlay's defaults need no window or task environment.
TEST(UIOverlay, BackgroundColourDefaultsAndClear) {
    auto plain = KSOverlayViewController::makeInstanceWithChildViewController(nullptr);
    // By default the background is black at 40 % opacity, presented over the current context with
    // a cross dissolve.
    EXPECT_EQ(plain->view()->backgroundColor(), (platform::Color{0, 0, 0, 0.4}));
    EXPECT_EQ(plain->modalPresentationStyle(), platform::ModalPresentationStyle::OverCurrentContext);
    EXPECT_EQ(plain->modalTransitionStyle(), platform::ModalTransitionStyle::CrossDissolve);
    auto configurator = KSOverlayViewControllerConfigurator::defaultConfigurator();
    // A background colour of nullopt gives a fully clear background rather than the default.
    configurator->setBackgroundColor(std::nullopt);
    EXPECT_EQ(KSOverlayViewController::makeInstanceWithConfigurator(configurator)->view()->backgroundColor(),
              platform::Color::clear());
}

// The model reaches its provider's updates only when made by make(); no other construction compiles.
static_assert(!std::is_constructible_v<KSProgressViewModel, std::string,
                                       std::shared_ptr<KSProgressViewDataProviderProtocol>>);
// A provider passed as a raw string and concrete provider cannot build the model either;
// construction goes through make().
static_assert(!std::is_constructible_v<KSProgressViewModel, const char*, std::shared_ptr<KSProgressViewDataProvider>>);
// The model cannot be copied, so there is only one object receiving the provider's updates.
static_assert(!std::is_copy_constructible_v<KSProgressViewModel>);

TEST_F(UIFoundationFixture, UIProgressTicksTo08ThenWaitsUntilFilled) {
    auto provider = std::make_shared<KSProgressViewDataProvider>();
    // make() is the only way to build the model and connect it to the provider's updates.
    auto model = KSProgressViewModel::make("Installing", provider);
    auto screen = KSCommonViewControllersFactory::progressViewController();
    screen->viewModel = model;
    screen->setAnalyticsState("Booster/Progress");
    int updates = 0;
    // The init-capture keeps the provider's current callback and calls it after counting, so the
    // model still receives every update; without inner the screen would stop moving.
    provider->setOnUpdate([&, inner = provider->onUpdate()](float p) {
        ++updates;
        inner(p);
    });
    nav->pushViewController(screen, false);
    env.runUntilIdle();
    EXPECT_EQ(screen->progressView()->progress(), 0.0f);

    // After 10 s the bar reads 10/120, one update per second of 1/120 each, animated.
    env.fastForwardBy(10);
    EXPECT_FLOAT_EQ(screen->progressView()->progress(), 10.0f / 120);
    EXPECT_TRUE(screen->progressView()->lastChangeAnimated());
    // 10 + 86 = 96 s gives 96 updates and 96/120 = 0.8, where the provider drops its timer.
    env.fastForwardBy(86);
    EXPECT_EQ(updates, 96);
    EXPECT_FLOAT_EQ(screen->progressView()->progress(), 0.8f);
    EXPECT_EQ(provider->progressTimer(), nullptr) << "stopped at 0.8";
    // Thirty more seconds bring no further update: progress stays at 0.8 until filled.
    env.fastForwardBy(30);
    EXPECT_EQ(updates, 96) << "no 97th update";

    // fillProgress jumps straight to 1.0, animated, however far the timer had got.
    model->fillProgress();
    EXPECT_FLOAT_EQ(screen->progressView()->progress(), 1.0f);
    EXPECT_TRUE(screen->progressView()->lastChangeAnimated());
    // Showing the screen reported its state once; the progress updates report nothing.
    EXPECT_EQ(listener->events, std::vector<std::string>{"state Booster/Progress"});

    // Starting twice keeps one timer and restarts from 0.
    provider->start();
    provider->start();
    env.fastForwardBy(3);
    EXPECT_EQ(provider->passedInterval(), 3);
    // Stopping ends the timer before the test's environment goes away.
    provider->stop();
}

// Delays are in hundredths of a second. Frames repeat delay / gcd times, with a zero delay counted
// as 1. For 10 20 10 the gcd is 10, giving 1 + 2 + 1 = 4 frames over 40/100 = 0.4 s; for 0 and 3
// the gcd is 1, giving 1 + 3 = 4 frames over 0.04 s.
TEST(UIGIFTiming, FramesRepeatByTheGreatestCommonDivisor) {
    struct Case {
        const char* name;
        std::vector<int> delays;
        std::size_t frames;
        double duration;
    };
    for (const auto& c : {Case{"10 20 10", {10, 20, 10}, 4, 0.4}, Case{"zero delays count 1", {0, 0}, 2, 0.02},
                          Case{"0 and 3", {0, 3}, 4, 0.04}, Case{"single", {8}, 1, 0.08}}) {
        auto image = animatedImageWithAnimatedGIFData(gif(c.delays));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->frames().size(), c.frames) << c.name;
        EXPECT_NEAR(image->duration(), c.duration, 1e-9) << c.name;
    }
    auto image = animatedImageWithAnimatedGIFData(gif({10, 20, 10}));
    // The 20-hundredths frame fills positions 1 and 2 with the same image, while position 0 holds
    // the first frame.
    EXPECT_EQ(image->frames()[1], image->frames()[2]);
    EXPECT_NE(image->frames()[0], image->frames()[1]);
    // Data with no frames, and data that is not a GIF at all, both give nullptr rather than an
    // empty image.
    EXPECT_EQ(animatedImageWithAnimatedGIFData(gif({})), nullptr) << "no frames: no image";
    EXPECT_EQ(animatedImageWithAnimatedGIFData("not a gif"), nullptr);
}

// Without a cancel handler the cancel button is collapsed and not findable. An empty analytics
// state is not reported at all.
TEST_F(UIFoundationFixture, UIActivityShowsTheSpinnerAndCancelOnlyWithAHandler) {
    auto activity = KSCommonViewControllersFactory::activityViewController();
    activity->setActivityDescription("Renaming...");
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nav);
    presenter->showViewController(KSOverlayViewController::makeInstanceWithChildViewController(activity));
    settle();
    auto image = activity->activityImageView()->image();
    ASSERT_TRUE(image);
    // The spinner is an animated image.
    EXPECT_EQ(image->kind(), platform::ImageKind::Animated);
    EXPECT_TRUE(activity->cancelButtonIsHiddenConstraint()->isActive());
    EXPECT_FALSE(ui.find("Cancel"));
    EXPECT_TRUE(listener->events.empty()) << "an empty state is skipped";

    int cancels = 0;
    // Setting a handler shows the cancel button after the next run of the task queue.
    activity->setCancelHandler([&] { ++cancels; });
    env.runUntilIdle();
    EXPECT_FALSE(activity->cancelButtonIsHiddenConstraint()->isActive());
    ASSERT_TRUE(ui.tapButton("Cancel"));
    // The cancel handler runs straight from the tap, with no settle in between.
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(UIFoundationFixture, UIConfirmationReportsItsActionAndSkipsAnEmptyState) {
    auto base = std::make_shared<KSBaseCoordinator>();
    int confirmed = 0;
    // An empty analytics state: nothing is reported, yet the coordinator still joins base's
    // children.
    KSConfirmationViewCoordinator::confirmationWithPresenterViewController(nav, base, "", [&] { ++confirmed; });
    settle();
    EXPECT_EQ(base->childCoordinators().size(), 1u);
    EXPECT_TRUE(listener->events.empty());
    // "Continue installation" only closes the confirmation; the confirm handler never runs and the
    // child leaves base.
    ASSERT_TRUE(ui.tapButton("Continue installation"));
    settle();
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(base->childCoordinators().empty());

    KSConfirmationViewCoordinator::confirmationWithPresenterViewController(
        nav, base, "MeshelInstallation/CancelInstallationConfirmation", [&] { ++confirmed; });
    settle();
    // "Stop installation" hides the screen first and runs the handler only once the hide is done,
    // as the two counts around settle show.
    ASSERT_TRUE(ui.tapButton("Stop installation"));
    EXPECT_EQ(confirmed, 0) << "after the hide";
    settle();
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(base->childCoordinators().empty());
    // The state is reported when shown and the action as the state path plus "/Stop".
    EXPECT_EQ(listener->events, (std::vector<std::string>{"state MeshelInstallation/CancelInstallationConfirmation",
                                                          "action MeshelInstallation/CancelInstallationConfirmation/Stop"}));
}

TEST_F(UIFoundationFixture, UIInformationAndWebPage) {
    // The attributed text is displayed and the plain text is not; the last argument is the
    // analytics state.
    auto info = std::make_shared<KSInformationViewCoordinator>(
        KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav), "WPS",
        std::make_shared<const platform::AttributedString>("styled"), "plain", "DeviceList/Help");
    int finished = 0;
    info->finishFlow = [&] { ++finished; };
    info->start();
    settle();
    EXPECT_EQ(ui.title(), "WPS");
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"styled"});
    // finishFlow runs only after the closing animation, and the "Done" tap is reported as an
    // action under the state.
    ASSERT_TRUE(ui.tapBarItem("Done"));
    EXPECT_EQ(finished, 0);
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"state DeviceList/Help", "action DeviceList/Help/Done"}));

    auto modal = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nav);
    // The rejected addresses present nothing: a script scheme, a local file, a non-web scheme, and
    // an https address without a host.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://x", "https://"}) {
        // A temporary coordinator, started and destroyed in the same statement.
        KSSafariCoordinator(url, modal).start();
        EXPECT_EQ(nav->presentedViewController(), nullptr) << url;
    }
    // An upper-case HTTPS scheme with a host is accepted and presented.
    auto web = std::make_shared<KSSafariCoordinator>("HTTPS://help.example.com/a", modal);
    web->start();
    settle();
    ASSERT_TRUE(nav->presentedViewController());
    // Without finishFlow set, closing with "Done" only dismisses the page.
    ASSERT_TRUE(ui.tapBarItem("Done")) << "closing without finishFlow does nothing more";
    settle();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// A table model holding sections of cell ids; misses give KSTableModelNotFound, nullptr, nullopt
// or 0 rows instead of failing.
TEST(UITableModel, LookupsAndMisses) {
    KSTableModel model;
    EXPECT_FALSE(model.isFirstSectionWithIndex(0));
    EXPECT_FALSE(model.isLastSectionWithIndex(0));
    // addCellId without a section id creates the default section on first use.
    model.addCellId(7);
    model.addCellId(8);
    ASSERT_EQ(model.numberOfSections(), 1);
    EXPECT_EQ(model.sectionIdForIndex(0), KSTableModelSectionIdDefault);
    model.addSectionWithId(3)->addCellWithId(7);
    // A second section with id 3: ids may repeat.
    model.addSectionWithId(3);
    model.addCellId(9, 3);  // the first section with id 3
    // Section 1 holds 7 and, through addCellId(9, 3), also 9, so it has 2 rows; the duplicate
    // section 2 is empty.
    EXPECT_EQ(model.numberOfRowsInSection(1), 2);
    EXPECT_EQ(model.numberOfRowsInSection(2), 0);
    // Indexes out of range, negative or past the end, report 0 rows.
    EXPECT_EQ(model.numberOfRowsInSection(-1), 0);
    EXPECT_EQ(model.numberOfRowsInSection(3), 0);
    EXPECT_EQ(model.cellIdForIndexPath({1, 1}), 9);
    EXPECT_EQ(model.cellIdForIndexPath({1, 2}), KSTableModelNotFound);
    EXPECT_EQ(model.cellIdForIndexPath({5, 0}), KSTableModelNotFound);
    // With no index path, cellIDForIndex looks in the first section, where row 1 is 8.
    EXPECT_EQ(model.cellIDForIndex(1), 8);
    EXPECT_EQ(model.sectionIdForIndex(9), KSTableModelNotFound);
    EXPECT_EQ(model.sectionForIndex(9), nullptr);
    // Cell 7 is found in both sections that hold it, listed in section order.
    EXPECT_EQ(model.indexPathsForCellWithId(7), (std::vector<platform::IndexPath>{{0, 0}, {1, 0}}));
    EXPECT_EQ(model.firstIndexPathForCellWithId(42), std::nullopt);
    EXPECT_EQ(model.firstIndexForSectionWithId(4), KSTableModelNotFound);
    // A section may be inserted at 0 up to the current count (3 here); 4 and -1 are rejected with
    // nullptr, while 3 appends it as the last section.
    EXPECT_EQ(model.insertSectionWithId(4, 4), nullptr);
    EXPECT_EQ(model.insertSectionWithId(4, -1), nullptr);
    ASSERT_TRUE(model.insertSectionWithId(4, 3));
    EXPECT_TRUE(model.isLastSectionWithIndex(3));
    // Deleting id 3 removes one of the two such sections, leaving 3 of 4; an unknown id returns
    // false.
    EXPECT_TRUE(model.deleteSectionWithId(3));
    EXPECT_FALSE(model.deleteSectionWithId(99));
    EXPECT_EQ(model.numberOfSections(), 3);
    // sections() returns its own list, which keeps its 3 entries after clear().
    const auto copy = model.sections();
    model.clear();
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(model.numberOfSections(), 0);
}

// The separator policy follows row position: the first row shows the top separator and the last
// row also shows the bottom one. Visibility 1 means top only and 3 top and bottom. Rows after the
// first get inset 1 and a 15 pt top inset, while the bottom inset stays 0. An empty section, 0 of
// 0, is treated as a first, non-last row.
TEST(UITableSeparators, PolicyByRowPosition) {
    struct Case {
        std::int64_t row, rows;
        std::uint64_t visibility, inset;
        bool top, bottom;
        double topInset, bottomInset;
    };
    for (const auto& c : {Case{0, 1, 3, 0, true, true, 0, 0}, Case{0, 3, 1, 0, true, false, 0, 0},
                          Case{1, 3, 1, 1, true, false, 15, 0}, Case{2, 3, 3, 1, true, true, 15, 0},
                          Case{0, 0, 1, 0, true, false, 0, 0}}) {
        auto cell = std::make_shared<KSTableViewCellWithSeparators>("cell");
        KSDefaultTableSeparatorPolicy::configureCell(cell, c.row, c.rows);
        const std::string name = std::to_string(c.row) + " of " + std::to_string(c.rows);
        EXPECT_EQ(cell->separatorsVisibility(), c.visibility) << name;
        EXPECT_EQ(cell->separatorsLeftInset(), c.inset) << name;
        EXPECT_EQ(!cell->topSeparatorView()->isHidden(), c.top) << name;
        EXPECT_EQ(!cell->bottomSeparatorView()->isHidden(), c.bottom) << name;
        EXPECT_EQ(cell->leftTopSeparatorInsetConstraint()->constant(), c.topInset) << name;
        EXPECT_EQ(cell->leftBottomSeparatorInsetConstraint()->constant(), c.bottomInset) << name;
        // An unrecognised visibility value of 7 leaves the separators exactly as they were.
        cell->setSeparatorsVisibility(7);
        EXPECT_EQ(!cell->topSeparatorView()->isHidden(), c.top) << "other values change nothing";
    }
    // A plain cell without separators is passed in and the policy must ignore it without failing.
    KSDefaultTableSeparatorPolicy::configureCell(std::make_shared<platform::TableViewCell>(), 0, 1);  // ignored
}

TEST(UIText, HTMLAndLists) {
    const platform::Font font{"Kestrune Sans", 18};
    const platform::Font bold{"Kestrune Sans Bold", 18, true};
    // The text is wrapped in a span naming the font and its size with six decimals, and <b>
    // becomes a nested span in the bold font.
    EXPECT_EQ(formatHTMLString("a <b>b</b>", font, bold),
              "<span style=\"font-family: Kestrune Sans; font-size: 18.000000\">a <span style=\"font-family: "
              "Kestrune Sans Bold; font-size: 18.000000\">b</span></span>");
    // Without a bold font the <b> tag is left inside the outer span.
    EXPECT_NE(formatHTMLString("<b>x", font, std::nullopt).find("<b>x</span>"), std::string::npos);
    // A missing HTML string or a missing base font gives nullptr.
    EXPECT_EQ(ks_attributedStringFromHTMLString(std::nullopt, font, bold), nullptr);
    EXPECT_EQ(ks_attributedStringFromHTMLString("x", std::nullopt, bold), nullptr);
    auto html = ks_attributedStringFromHTMLString("a <b>b</b>", font, bold);
    ASSERT_TRUE(html);
    // The markup is gone from the text and the character at index 2 carries the bold font.
    EXPECT_EQ(html->string(), "a b");
    EXPECT_EQ(html->attributesAt(2).font->name, "Kestrune Sans Bold");

    auto list = ks_numberedListAttributedStringFromStrings({"one", "two", "three"}, font);
    // Items are numbered from 1, followed by a tab, and separated by newlines, with no newline
    // after the last item.
    EXPECT_EQ(list->string(), "1.\tone\n2.\ttwo\n3.\tthree");
    EXPECT_EQ(list->attributesAt(0).paragraphStyle, createParagraphAttribute());
    EXPECT_EQ(ks_bulletedListAttributedStringFromStrings({"a"}, font)->string(), "\u2022\ta");
    EXPECT_EQ(ks_dashedListAttributedStringFromStrings({"a"}, font)->string(), "-\ta");

    auto a = std::make_shared<const platform::AttributedString>("a");
    auto b = std::make_shared<const platform::AttributedString>("b");
    auto sep = std::make_shared<const platform::AttributedString>(", ");
    EXPECT_EQ(ks_concatenateString(a, b, sep)->string(), "a, b");
    // A missing second string returns the first object itself; a missing first one gives nullptr
    // even when the second exists.
    EXPECT_EQ(ks_concatenateString(a, nullptr, sep), a);
    EXPECT_EQ(ks_concatenateString(nullptr, b), nullptr);
}

TEST(UIButtons, StylesRadiusAndIndent) {
    auto button = KSRoundCornersButton::makeButtonWithStyle(KSButtonStylePrimary);
    // A primary button starts with a 5 pt radius in a 48 × 48 frame, and its disabled title is
    // white at 60 % opacity.
    EXPECT_EQ(button->cornerRadius(), 5);
    EXPECT_EQ(button->bounds().size, (platform::Size{48, 48}));
    EXPECT_EQ(button->titleColorForState(platform::kControlStateDisabled), platform::Color::white(1, 0.6));
    // The radius is clamped: -3 becomes 0 and 100 becomes 24, half the 48 pt height.
    button->setCornerRadius(-3);
    EXPECT_EQ(button->cornerRadius(), 0);
    button->setCornerRadius(100);
    EXPECT_EQ(button->cornerRadius(), 24);
    auto destructive = KSRoundCornersButton::makeButtonWithStyle(KSButtonStyleDestructive);
    // The destructive style uses its normal background for the disabled state as well.
    EXPECT_EQ(destructive->backgroundImageForState(platform::kControlStateDisabled),
              destructive->backgroundImageForState(platform::kControlStateNormal))
        << "no disabled look of its own";
    auto plain = std::make_shared<platform::Button>();
    // Style 3 is not applied to a plain button, which keeps kNoStyle.
    KSRoundCornersButton::applyStyle(3, *plain);
    EXPECT_EQ(plain->styleId(), platform::Button::kNoStyle);
    KSCustomImageTitleIndentButton indent;
    // A negative indent becomes 0, and the title's left inset stays 0.
    indent.setImageTitleIndent(-4);
    EXPECT_EQ(indent.imageTitleIndent(), 0);
    EXPECT_EQ(indent.titleEdgeInsets().left, 0);
    auto item = KSBarButtonItem::make();
    item->setTitle("Done");
    // performTap is true whenever the item's button accepts the tap, action or not; only a
    // disabled item refuses it.
    EXPECT_TRUE(item->performTap()) << "its button takes the tap; without an action nothing else happens";
    int taps = 0;
    item->setAction([&](platform::BarButtonItem&) { ++taps; });
    EXPECT_TRUE(item->performTap());
    EXPECT_EQ(taps, 1);
    item->setEnabled(false);
    EXPECT_FALSE(item->performTap()) << "disabled";
    EXPECT_EQ(taps, 1);
    item->setEnabled(true);
    EXPECT_EQ(item->displayTitle(), "Done");
    // The item is destroyed at once, and only its button is kept.
    std::shared_ptr<platform::Button> orphan = KSBarButtonItem::make()->button();  // its item is gone at once
    // A button that outlives its item still accepts a tap and does nothing.
    EXPECT_TRUE(orphan->userTap()) << "a button that outlives its item takes the tap and does nothing";
}
