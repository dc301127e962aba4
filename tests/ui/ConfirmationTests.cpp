// The confirmation questions: the stop-installation question (report, hide, confirm, removal in order) and
// the confirmation dialog (which buttons it shows, what each press reports, and that its coordinator ends
// with the answer only once the overlay is gone).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/KSUITestSupport.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewPresenterFactory.h"

using namespace kestrune;
using uifoundation::UIFoundationFixture;

namespace {

// Fixture that starts a confirmation dialog coordinator on the fixture's navigation controller and
// records each answer it finishes with. It also records whether a screen was still presented at
// that moment, so tests can check that the answer comes only after the overlay has gone.
class UIConfirmationDialog : public UIFoundationFixture {
public:
    // Builds the dialog with a fixed title and description. A button text of nullopt leaves that
    // button hidden. `state` is the analytics state the dialog reports, seen by the listener as
    // "state Vpn/DeleteProfile" and as the prefix of its "action ..." lines.
    std::shared_ptr<KSConfirmationDialogCoordinator> start(std::optional<std::string> confirm,
                                                           std::optional<std::string> cancel,
                                                           std::optional<std::string> state = "Vpn/DeleteProfile") {
        auto configurator = std::make_shared<KSConfirmationDialogConfigurator>(
            "Delete profile?", "The profile is removed from the gateway.", std::move(confirm), std::move(cancel),
            std::move(state));
        auto coordinator = std::make_shared<KSConfirmationDialogCoordinator>(
            KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nav), configurator);
        // Runs at the end of the flow. `stillShown` is taken here, so that a true value shows the
        // coordinator answered while the overlay was still up.
        coordinator->finishFlow = [this](bool confirmed) {
            answers.push_back(confirmed);
            stillShown = nav->presentedViewController() != nullptr;
        };
        coordinator->start();
        // Lets the animated presentation finish, so that `dialog()` finds the screen as soon as
        // this returns.
        settle();
        return coordinator;
    }

    // Finds the dialog as a child of the overlay presented on `nav`. Answers null when nothing is
    // presented, when the presented screen is not an overlay, or when no child of that type is
    // inside it.
    std::shared_ptr<KSConfirmationDialogViewController> dialog() const {
        auto overlay = std::dynamic_pointer_cast<KSOverlayViewController>(nav->presentedViewController());
        if (!overlay) return nullptr;
        for (const auto& child : overlay->childViewControllers())
            if (auto found = std::dynamic_pointer_cast<KSConfirmationDialogViewController>(child)) return found;
        return nullptr;
    }

    std::vector<bool> answers;
    bool stillShown = false;
};

}  // namespace

TEST_F(UIConfirmationDialog, ShowsTheButtonsWhoseTextsAreGiven) {
    struct Case {
        std::optional<std::string> confirm, cancel;
        bool confirmShown, cancelShown;
    };
    // The four cases cover every mix of given and absent button texts.
    for (const auto& c : {Case{"Delete", "Keep", true, true}, Case{"Delete", std::nullopt, true, false},
                          Case{std::nullopt, "Keep", false, true}, Case{std::nullopt, std::nullopt, false, false}}) {
        auto coordinator = start(c.confirm, c.cancel);
        auto screen = dialog();
        ASSERT_TRUE(screen);
        // Names the case in failure output, for example "Delete/-" when only the confirm text is
        // given.
        const std::string name = c.confirm.value_or("-") + "/" + c.cancel.value_or("-");
        EXPECT_EQ(screen->titleLabel()->text(), "Delete profile?") << name;
        EXPECT_EQ(screen->descriptionLabel()->text(), "The profile is removed from the gateway.") << name;
        EXPECT_EQ(!screen->confirmButton()->isHidden(), c.confirmShown) << name;
        EXPECT_EQ(!screen->cancelButton()->isHidden(), c.cancelShown) << name;
        // A hidden button's title is not checked.
        if (c.confirmShown) {
            EXPECT_EQ(screen->confirmButton()->currentTitle(), c.confirm) << name;
        }
        if (c.cancelShown) {
            EXPECT_EQ(screen->cancelButton()->currentTitle(), c.cancel) << name;
        }
        // Dismisses from outside rather than through a button. The empty `answers` after the loop
        // shows that such a dismissal ends the dialog with no answer.
        nav->dismiss(false, nullptr);
        settle();
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(UIConfirmationDialog, EachPressReportsAndEndsAfterTheHide) {
    struct Case {
        const char* button;
        bool answer;
        const char* action;
    };
    for (const auto& c : {Case{"Delete", true, "OK"}, Case{"Keep", false, "Cancel"}}) {
        answers.clear();
        listener->events.clear();
        // Without this reset, the second case's events would lack the "state Vpn/DeleteProfile"
        // line that the first case already reported.
        KSAnalytics::sharedInstance()->reset();  // a repeated state is reported once
        auto coordinator = start("Delete", "Keep");
        ASSERT_TRUE(ui.tapButton(c.button));
        // The tap starts an animated hide, and the answer is only delivered when that hide ends
        // during `settle()`.
        EXPECT_TRUE(answers.empty()) << c.button << ": not before the overlay is hidden";
        settle();
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.button;
        EXPECT_FALSE(stillShown) << c.button;
        EXPECT_EQ(nav->presentedViewController(), nullptr) << c.button;
        // Expected for "Delete": "state Vpn/DeleteProfile", then "action Vpn/DeleteProfile/OK".
        // For "Keep", the action ends in "Cancel".
        EXPECT_EQ(listener->events, (std::vector<std::string>{"state Vpn/DeleteProfile",
                                                              std::string("action Vpn/DeleteProfile/") + c.action}))
            << c.button;
    }
}

TEST_F(UIConfirmationDialog, ScreenWithoutHandlerOrCoordinatorStaysSafe) {
    auto coordinator = start("Delete", "Keep");
    auto screen = dialog();
    ASSERT_TRUE(screen);
    coordinator.reset();  // the handler holds the coordinator weakly: a press now ends nothing
    ASSERT_TRUE(ui.tapButton("Delete"));
    settle();
    EXPECT_TRUE(answers.empty());
    // With the result handler cleared, a cancel press still reports its analytics action.
    screen->confirmationResultHandler = nullptr;
    screen->onCancelDidPress();
    EXPECT_EQ(listener->events.back(), "action Vpn/DeleteProfile/Cancel");
}

// "Continue installation" reports "Continue" and never runs the confirmation block. "Stop
// installation" runs it once, while the question's coordinator is still base's child, and only
// then is the child removed.
TEST_F(UIFoundationFixture, UIStopInstallationReportsFirstAndConfirmsBeforeTheRemoval) {
    struct Case {
        const char* button;
        const char* action;
        int confirmations;
    };
    for (const auto& c : {Case{"Continue installation", "Continue", 0}, Case{"Stop installation", "Stop", 1}}) {
        auto base = std::make_shared<KSBaseCoordinator>();
        listener->events.clear();
        KSAnalytics::sharedInstance()->reset();
        int confirmations = 0;
        std::size_t childrenWhenConfirmed = 0;
        KSConfirmationViewCoordinator::confirmationWithPresenterViewController(
            nav, base, "SkyrelInstallation/CancelInstallationConfirmation", [&] {
                ++confirmations;
                childrenWhenConfirmed = base->childCoordinators().size();
            });
        settle();
        // The question's coordinator sits in base's child list for as long as the question is up.
        ASSERT_EQ(base->childCoordinators().size(), 1u) << c.button;
        ASSERT_TRUE(ui.tapButton(c.button));
        // The action is reported on the tap itself, before the overlay's hide has run.
        EXPECT_TRUE(nav->presentedViewController()) << c.button << ": reported while the overlay is still up";
        EXPECT_EQ(listener->events.back(),
                  std::string("action SkyrelInstallation/CancelInstallationConfirmation/") + c.action);
        EXPECT_EQ(base->childCoordinators().size(), 1u) << c.button << ": ends only after the hide";
        settle();
        EXPECT_EQ(nav->presentedViewController(), nullptr) << c.button;
        EXPECT_EQ(confirmations, c.confirmations) << c.button;
        if (c.confirmations) {
            EXPECT_EQ(childrenWhenConfirmed, 1u) << "confirmed before the removal";
        }
        EXPECT_TRUE(base->childCoordinators().empty()) << c.button;
    }
}

namespace {

/// Asks the stop-installation question, or a confirmation dialog, over `screen` as a child of `base`; the
/// answers land in `answers` ("stop" for a confirmed stop, "confirmed"/"cancelled" for the dialog).
void ask(bool dialog, const std::shared_ptr<platform::ViewController>& screen, const std::shared_ptr<KSBaseCoordinator>& base,
         std::vector<std::string>& answers) {
    // The stop question is asked with an empty state string. Its block records "stop" only when
    // the stop is confirmed.
    if (!dialog) {
        KSConfirmationViewCoordinator::confirmationWithPresenterViewController(screen, base, "", [&answers] {
            answers.push_back("stop");
        });
        return;
    }
    auto configurator = std::make_shared<KSConfirmationDialogConfigurator>("Delete profile?", "", "Delete", "Keep", "");
    auto coordinator = std::make_shared<KSConfirmationDialogCoordinator>(
        KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(screen), configurator);
    // The closure is stored inside the coordinator, so it captures both the coordinator and base
    // weakly. It keeps neither of them alive; if base is already gone, the answer is still
    // recorded.
    std::weak_ptr<KSBaseCoordinator> weakBase = base;
    std::weak_ptr<KSConfirmationDialogCoordinator> weakDialog = coordinator;
    // The dialog removes itself from base when it ends, which the tests check as an empty child
    // list.
    coordinator->finishFlow = [&answers, weakBase, weakDialog](bool confirmed) {
        answers.push_back(confirmed ? "confirmed" : "cancelled");
        if (auto owner = weakBase.lock()) owner->removeChildCoordinator(weakDialog.lock());
    };
    // The coordinator is added before `start()`, so base owns it for the whole time the dialog is
    // shown or waiting.
    base->addChildCoordinator(coordinator);
    coordinator->start();
}

struct QuestionCase {
    const char* name;
    bool dialog;
    // When false, the question is asked while the other screen's presentation animation is still
    // running.
    bool duringDismissal;  // else while the other screen is being presented
};

}  // namespace

// A question asked while another screen comes or goes over the window (which the phone refuses, leaving the flow
// waiting for an answer that never comes) is asked once that screen has gone, and answers as ever.
TEST_F(UIFoundationFixture, UIQuestionAskedDuringAnotherChangeIsShownOnceTheWayIsFree) {
    for (const auto& c : {QuestionCase{"question during a dismissal", false, true},
                          QuestionCase{"question during a presentation", false, false},
                          QuestionCase{"dialog during a dismissal", true, true},
                          QuestionCase{"dialog during a presentation", true, false}}) {
        SCOPED_TRACE(c.name);
        platform::UIReport::reset();
        auto base = std::make_shared<KSBaseCoordinator>();
        std::vector<std::string> answers;
        // An animated overlay with no child, presented on `nav`. In the dismissal cases it is
        // first settled and then dismissed with animation, so the question arrives in the middle
        // of that dismissal.
        nav->present(KSOverlayViewController::makeInstanceWithChildViewController(nullptr), true);
        if (c.duringDismissal) {
            settle();
            nav->dismiss(true);
        }
        ask(c.dialog, nav, base, answers);
        settle();
        if (!c.duringDismissal) {
            // While the other overlay is still up, the question's button must not be findable; it
            // only appears after the dismissal below.
            EXPECT_FALSE(ui.find(c.dialog ? "Delete" : "Stop installation")) << "not over the other screen";
            nav->dismiss(true);
            settle();
        }
        ASSERT_TRUE(ui.tapButton(c.dialog ? "Delete" : "Stop installation")) << ui.lastFailure();
        settle();
        EXPECT_EQ(answers, std::vector<std::string>{c.dialog ? "confirmed" : "stop"});
        EXPECT_TRUE(base->childCoordinators().empty());
        EXPECT_EQ(nav->presentedViewController(), nullptr);
        // A count of zero means the platform reported no refused presentation, which would show up
        // as a "presentation: Attempt to present ..." message.
        EXPECT_EQ(platform::UIReport::count("presentation"), 0u) << platform::UIReport::lastMessage("presentation");
    }
}

// The screen that asked leaves for good by its own work (a pop), while its question is up or still waiting for
// the way: the question goes with it, nothing is left over the screen below, and the step ends without an answer
// (the dialog's is "no").
TEST_F(UIFoundationFixture, UIQuestionLeavesWithTheScreenThatAsked) {
    struct Case {
        const char* name;
        bool dialog;
        // In the waiting cases, a non-animated overlay is already presented on `nav`, so the
        // question has to wait for the way to be free.
        bool waiting;  // another screen is up when it is asked
    };
    for (const auto& c : {Case{"question up", false, false}, Case{"question waiting", false, true},
                          Case{"dialog up", true, false}, Case{"dialog waiting", true, true}}) {
        SCOPED_TRACE(c.name);
        platform::UIReport::reset();
        auto base = std::make_shared<KSBaseCoordinator>();
        std::vector<std::string> answers;
        auto details = std::make_shared<platform::ViewController>();
        nav->pushViewController(details, false);
        if (c.waiting) nav->present(KSOverlayViewController::makeInstanceWithChildViewController(nullptr), false);
        ask(c.dialog, details, base, answers);
        settle();
        // The pop of the asking screen must take the question with it, whether it is shown or
        // still waiting.
        nav->popViewController(true);
        settle();
        if (c.waiting) {
            // The blocking overlay goes only after the pop. This shows that the dropped question
            // is not shown afterwards.
            nav->dismiss(false);
            settle();
        }
        EXPECT_EQ(nav->presentedViewController(), nullptr);
        // The dialog ends with "cancelled"; the stop question ends with no answer at all.
        EXPECT_EQ(answers, c.dialog ? std::vector<std::string>{"cancelled"} : std::vector<std::string>{});
        EXPECT_TRUE(base->childCoordinators().empty());
        EXPECT_EQ(platform::UIReport::count("presentation"), 0u) << platform::UIReport::lastMessage("presentation");
        // Touches must not stay ignored after the question is dropped mid-change.
        EXPECT_FALSE(ui.touchesIgnored());
    }
}
