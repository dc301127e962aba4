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

class UIConfirmationDialog : public UIFoundationFixture {
public:
    std::shared_ptr<KSConfirmationDialogCoordinator> start(std::optional<std::string> confirm,
                                                           std::optional<std::string> cancel,
                                                           std::optional<std::string> state = "Vpn/DeleteProfile") {
        auto configurator = std::make_shared<KSConfirmationDialogConfigurator>(
            "Delete profile?", "The profile is removed from the gateway.", std::move(confirm), std::move(cancel),
            std::move(state));
        auto coordinator = std::make_shared<KSConfirmationDialogCoordinator>(
            KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nav), configurator);
        coordinator->finishFlow = [this](bool confirmed) {
            answers.push_back(confirmed);
            stillShown = nav->presentedViewController() != nullptr;
        };
        coordinator->start();
        settle();
        return coordinator;
    }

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
    for (const auto& c : {Case{"Delete", "Keep", true, true}, Case{"Delete", std::nullopt, true, false},
                          Case{std::nullopt, "Keep", false, true}, Case{std::nullopt, std::nullopt, false, false}}) {
        auto coordinator = start(c.confirm, c.cancel);
        auto screen = dialog();
        ASSERT_TRUE(screen);
        const std::string name = c.confirm.value_or("-") + "/" + c.cancel.value_or("-");
        EXPECT_EQ(screen->titleLabel()->text(), "Delete profile?") << name;
        EXPECT_EQ(screen->descriptionLabel()->text(), "The profile is removed from the gateway.") << name;
        EXPECT_EQ(!screen->confirmButton()->isHidden(), c.confirmShown) << name;
        EXPECT_EQ(!screen->cancelButton()->isHidden(), c.cancelShown) << name;
        if (c.confirmShown) {
            EXPECT_EQ(screen->confirmButton()->currentTitle(), c.confirm) << name;
        }
        if (c.cancelShown) {
            EXPECT_EQ(screen->cancelButton()->currentTitle(), c.cancel) << name;
        }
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
        KSAnalytics::sharedInstance()->reset();  // a repeated state is reported once
        auto coordinator = start("Delete", "Keep");
        ASSERT_TRUE(ui.tapButton(c.button));
        EXPECT_TRUE(answers.empty()) << c.button << ": not before the overlay is hidden";
        settle();
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.button;
        EXPECT_FALSE(stillShown) << c.button;
        EXPECT_EQ(nav->presentedViewController(), nullptr) << c.button;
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
    screen->confirmationResultHandler = nullptr;
    screen->onCancelDidPress();
    EXPECT_EQ(listener->events.back(), "action Vpn/DeleteProfile/Cancel");
}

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
        ASSERT_EQ(base->childCoordinators().size(), 1u) << c.button;
        ASSERT_TRUE(ui.tapButton(c.button));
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
