#pragma once
// The connection test screen: while testing, three pulsing circles around the animated spinner; then the
// result with a title, an explanation, a Wi-Fi image and a quality image. Bottom actions: Restart test and
// Next, both disabled while testing; for a very good result Next is the primary button. Storyboard
// "ConnectionTest", id "connectionTest".
//
//   screen->delegate = coordinator;
//   screen->viewModel = model;              // before the screen appears: each appearance starts a test
//
// Timing on the clock: a result is shown no earlier than 1.15 s after the test started; the change of
// containers takes 0.3 s; the delegate hears of a result 0.2 s after it is shown (of testing at once).
// A test that is still running when the screen disappears is stopped and never shown. A screen whose delegate
// (its step) is gone measures nothing when it appears: its flow has ended. Each test and each shown state is a
// KSCancelToken: stopping or replacing a test cancels it, a new state cancels the delayed steps of the one
// before, and every delayed step and the test's answer are bound to their token (ks_bindWeak): they run in the
// flow the test was started in, and not at all once it is cancelled.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flows/extender_setup/connection_test/KSConnectionTestViewModel.h"
#include "gateway/KSCancelToken.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSConnectionTestViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    virtual void connectionTestStateChangedTo(std::uint64_t state) = 0;
    virtual void connectionTestNextDidPress() = 0;
};

class KSConnectionTestViewController : public platform::ViewController,
                                       public KSContentActionsProvider,
                                       public KSAnalyticsProvider {
public:
    static constexpr double kMinimumTestingDisplayTime = 1.15;
    static constexpr double kStateAnimationDuration = 0.3;
    static constexpr double kStateChangeNotificationDelay = 0.2;
    static constexpr double kCirclePulseDuration = 0.75;

    KSConnectionTestViewController() { setDebugName("KSConnectionTestViewController"); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    std::optional<std::string> analyticsState() const override { return analyticsStateForState(state_); }

    void startConnectionTest();
    /// Drops the running test, if any.
    void stopConnectionTest();
    void setConnectionTestState(std::uint64_t state);
    void showConnectingCircles(bool show);
    void onBackDidPress();
    void onCancelDidPress();

    static std::shared_ptr<platform::Image> qualityImageForState(std::uint64_t state);
    static std::shared_ptr<platform::Image> wifiImageForState(std::uint64_t state);
    static std::optional<std::string> titleTextForState(std::uint64_t state);
    static std::optional<std::string> detailsTextForState(std::uint64_t state);
    static std::optional<std::string> analyticsStateForState(std::uint64_t state);
    static std::shared_ptr<platform::Image> activityImage();

    std::uint64_t state() const { return state_; }
    bool isTesting() const { return test_ != nullptr; }
    /// Whether the circles pulse (the platform's repeating animation stands as a flag here).
    bool connectingCirclesAnimated() const { return circlesAnimated_; }

    std::weak_ptr<KSConnectionTestViewControllerDelegate> delegate;
    std::shared_ptr<KSConnectionTestViewModel> viewModel;
    std::uint64_t actionTypeFirstAction = KSContentActionTypePrimary;
    std::uint64_t actionTypeSecondAction = KSContentActionTypeSecondary;

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<platform::ImageView> connectionTestingCircle1ImageView() const { return circles_[0].lock(); }
    std::shared_ptr<platform::ImageView> connectionTestingCircle2ImageView() const { return circles_[1].lock(); }
    std::shared_ptr<platform::ImageView> connectionTestingCircle3ImageView() const { return circles_[2].lock(); }
    std::shared_ptr<platform::ImageView> activityImageView() const { return activityImageView_.lock(); }
    std::shared_ptr<platform::ImageView> wifiImageView() const { return wifiImageView_.lock(); }
    std::shared_ptr<platform::ImageView> qualityImageView() const { return qualityImageView_.lock(); }
    std::shared_ptr<platform::View> testingContainerView() const { return testingContainerView_.lock(); }
    std::shared_ptr<platform::View> resultContainerView() const { return resultContainerView_.lock(); }
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backItem_.lock(); }
    std::shared_ptr<KSBarButtonItem> cancelBarButtonItem() const { return cancelItem_.lock(); }

private:
    void showResult(const std::shared_ptr<KSCancelToken>& test, std::uint64_t state);
    void reportAction(const char* action) const;
    std::weak_ptr<KSConnectionTestViewController> weakSelf() {
        return std::static_pointer_cast<KSConnectionTestViewController>(shared_from_this());
    }

    std::uint64_t state_ = KSConnectionTestStateTesting;
    std::shared_ptr<KSCancelToken> test_;          // the running test, null when none runs
    std::shared_ptr<KSCancelToken> shownState_;    // the delayed steps of the state shown last
    double testStart_ = 0;
    bool circlesAnimated_ = false;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<platform::ImageView> circles_[3];
    std::weak_ptr<platform::ImageView> activityImageView_;
    std::weak_ptr<platform::ImageView> wifiImageView_;
    std::weak_ptr<platform::ImageView> qualityImageView_;
    std::weak_ptr<platform::View> testingContainerView_;
    std::weak_ptr<platform::View> resultContainerView_;
    std::weak_ptr<KSBarButtonItem> backItem_;
    std::weak_ptr<KSBarButtonItem> cancelItem_;
};

}  // namespace kestrune
