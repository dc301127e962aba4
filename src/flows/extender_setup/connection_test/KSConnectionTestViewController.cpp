#include "flows/extender_setup/connection_test/KSConnectionTestViewController.h"

#include <utility>

#include "gateway/KSBind.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"
#include "ui/KSImageHelpers.h"

namespace kestrune {

namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

// The toolkit's renderer reads no alpha: a view faded out is also hidden, as it is invisible on screen.
void setShownAlpha(const std::shared_ptr<platform::View>& view, double alpha) {
    if (!view) return;
    view->setAlpha(alpha);
    view->setHidden(alpha == 0);
}

struct StateRow {
    const char* title;
    const char* details;
    const char* wifiImage;
    const char* qualityImage;
    const char* analyticsState;
};

const StateRow* rowForState(std::uint64_t state) {
    static const StateRow rows[] = {
        {nullptr, nullptr, nullptr, nullptr, "MeshelInstallation/ConnectWlan/Testing"},
        {"connectionTestTitleNoConnection", "connectionTestTextNoConnection", "wifiLight",
         "connectionTestLevelRadiusDisabled", "UNKNOWN"},
        {"connectionTestTitleNoConnection", "connectionTestTextNoConnection", "wifiLight",
         "connectionTestLevelRadiusDisabled", "MeshelInstallation/ConnectWlan/NoConnection"},
        {"connectionTestTitlePoorConnection", "connectionTestTextPoorConnection", "wifiDark", "connectionTestLevelRadius1",
         "MeshelInstallation/ConnectWlan/ConnectionPoor"},
        {"connectionTestTitleGoodConnection", "connectionTestTextGoodConnection", "wifiDark", "connectionTestLevelRadius2",
         "MeshelInstallation/ConnectWlan/ConnectionGood"},
        {"connectionTestTitleVeryGoodConnection", "connectionTestTextVeryGoodConnection", "wifiDark",
         "connectionTestLevelRadius3", "MeshelInstallation/ConnectWlan/ConnectionExcellent"},
    };
    return state < std::size(rows) ? &rows[state] : nullptr;
}

}  // namespace

std::shared_ptr<platform::Image> KSConnectionTestViewController::qualityImageForState(std::uint64_t state) {
    const auto* row = rowForState(state);
    return row && row->qualityImage ? KSImage::imageNamed(row->qualityImage) : nullptr;
}

std::shared_ptr<platform::Image> KSConnectionTestViewController::wifiImageForState(std::uint64_t state) {
    const auto* row = rowForState(state);
    return row && row->wifiImage ? KSImage::imageNamed(row->wifiImage) : nullptr;
}

std::optional<std::string> KSConnectionTestViewController::titleTextForState(std::uint64_t state) {
    const auto* row = rowForState(state);
    if (!row || !row->title) return std::nullopt;
    return text(row->title);
}

std::optional<std::string> KSConnectionTestViewController::detailsTextForState(std::uint64_t state) {
    const auto* row = rowForState(state);
    if (!row || !row->details) return std::nullopt;
    return text(row->details);
}

std::optional<std::string> KSConnectionTestViewController::analyticsStateForState(std::uint64_t state) {
    const auto* row = rowForState(state);
    if (!row) return std::nullopt;
    return std::string(row->analyticsState);
}

std::shared_ptr<platform::Image> KSConnectionTestViewController::activityImage() {
    auto& bundle = KSCommonViewControllersFactory::bundle();
    auto path = bundle.pathForResource("loader", "gif");
    if (!path) path = bundle.imagePath("loader");
    return path ? animatedImageWithAnimatedGIFURL(*path) : nullptr;
}

void KSConnectionTestViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 600});
    auto testing = platform::View::make(platform::Rect{0, 24, 375, 260});
    testing->setAccessibilityIdentifier("testingContainerView");
    for (int i = 0; i < 3; ++i) {
        const double size = 120 + 60 * i;
        auto circle = std::make_shared<platform::ImageView>(
            platform::Rect{(375 - size) / 2, 130 - size / 2, size, size});
        circle->setImage(KSImage::imageNamed("connectionTestingCircle"));
        circle->setAccessibilityIdentifier("connectionTestingCircle" + std::to_string(i + 1));
        testing->addSubview(circle);
        circles_[i] = circle;
    }
    auto activity = std::make_shared<platform::ImageView>(platform::Rect{157, 100, 60, 60});
    activity->setAccessibilityIdentifier("activityImageView");
    testing->addSubview(activity);
    auto result = platform::View::make(platform::Rect{0, 24, 375, 260});
    result->setAccessibilityIdentifier("resultContainerView");
    auto quality = std::make_shared<platform::ImageView>(platform::Rect{67, 10, 240, 240});
    quality->setAccessibilityIdentifier("qualityImageView");
    auto wifi = std::make_shared<platform::ImageView>(platform::Rect{157, 100, 60, 60});
    wifi->setAccessibilityIdentifier("wifiImageView");
    result->addSubview(quality);
    result->addSubview(wifi);
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{24, 300, 327, 60});
    title->setNumberOfLines(0);
    title->setFont(KSAppearance::brandFont(24));
    title->setAccessibilityIdentifier("titleLabel");
    auto details = std::make_shared<platform::Label>();
    details->setFrame(platform::Rect{24, 370, 327, 140});
    details->setNumberOfLines(0);
    details->setFont(KSAppearance::brandFont(18));
    details->setAccessibilityIdentifier("detailsLabel");
    root->addSubview(testing);
    root->addSubview(result);
    root->addSubview(title);
    root->addSubview(details);
    testingContainerView_ = testing;
    resultContainerView_ = result;
    activityImageView_ = activity;
    wifiImageView_ = wifi;
    qualityImageView_ = quality;
    titleLabel_ = title;
    detailsLabel_ = details;
    setView(root);
}

void KSConnectionTestViewController::viewDidLoad() {
    auto weak = weakSelf();
    setTitle(text("connectionTestVCTitle"));
    auto cancel = KSBarButtonItem::make();
    cancel->setTitle(text("txtCancel"));
    cancel->setAction([weak](platform::BarButtonItem&) {
        if (auto self = weak.lock()) self->onCancelDidPress();
    });
    auto back = KSBarButtonItem::make();
    back->setTitle(text("txtBack"));
    back->setAction([weak](platform::BarButtonItem&) {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    navigationItem()->setLeftBarButtonItem(back);
    navigationItem()->setRightBarButtonItem(cancel);
    backItem_ = back;
    cancelItem_ = cancel;
    titleLabel()->setText("");
    detailsLabel()->setText("");
    for (const auto& circle : circles_) setShownAlpha(circle.lock(), 0);
    setShownAlpha(testingContainerView(), 1);
    setShownAlpha(resultContainerView(), 0);
}

void KSConnectionTestViewController::viewDidAppear(bool) {
    // Shown again while its flow is being torn down (a swipe back that ends under the host's cancel): the step
    // that owned the screen is gone, and nothing is measured for it.
    if (delegate.expired()) return;
    startConnectionTest();
}

void KSConnectionTestViewController::viewDidDisappear(bool) { stopConnectionTest(); }

void KSConnectionTestViewController::startConnectionTest() {
    if (auto running = std::exchange(test_, nullptr)) {
        running->cancel();
        if (viewModel) viewModel->cancelConnectionTest();
    }
    auto test = std::make_shared<KSCancelToken>();
    test_ = test;
    setConnectionTestState(KSConnectionTestStateTesting);
    testStart_ = platform::Clock::now();
    if (!viewModel) return;
    viewModel->testConnectionWithCompletion(
        ks_bindWeak(weakSelf(), test, [test](KSConnectionTestViewController& self, std::uint64_t state) {
            self.showResult(test, state);
        }));
}

void KSConnectionTestViewController::stopConnectionTest() {
    auto running = std::exchange(test_, nullptr);
    if (!running) return;
    running->cancel();
    if (viewModel) viewModel->cancelConnectionTest();
}

void KSConnectionTestViewController::showResult(const std::shared_ptr<KSCancelToken>& test, std::uint64_t state) {
    // Dropped when the test was stopped or replaced by a newer one meanwhile.
    auto show = ks_bindWeak(weakSelf(), test, [state](KSConnectionTestViewController& self) {
        self.test_ = nullptr;  // shown: nothing runs any more
        self.setConnectionTestState(state);
    });
    const double elapsed = platform::Clock::now() - testStart_;
    if (elapsed < kMinimumTestingDisplayTime) {
        platform::DispatchQueue::main()->after(kMinimumTestingDisplayTime - elapsed, show);
    } else {
        show();
    }
}

void KSConnectionTestViewController::setConnectionTestState(std::uint64_t state) {
    state_ = state;
    KSAnalytics::sharedInstance()->reportState(analyticsStateForState(state));
    if (state > KSConnectionTestStateTesting) {
        if (auto wifi = wifiImageView()) wifi->setImage(wifiImageForState(state));
        if (auto quality = qualityImageView()) quality->setImage(qualityImageForState(state));
        if (auto title = titleLabel()) title->setText(titleTextForState(state).value_or(""));
        if (auto details = detailsLabel()) details->setText(detailsTextForState(state).value_or(""));
    } else if (auto activity = activityImageView()) {
        activity->setImage(activityImage());
        if (activity->image()) activity->startAnimating();
    }

    // The 0.3 s change of containers: end values at once, the rest when it has ended (only the latest counts).
    const double resultAlpha = state == KSConnectionTestStateTesting ? 0 : 1;
    setShownAlpha(testingContainerView(), 1 - resultAlpha);
    setShownAlpha(resultContainerView(), resultAlpha);
    setShownAlpha(titleLabel(), resultAlpha);
    setShownAlpha(detailsLabel(), resultAlpha);
    if (shownState_) shownState_->cancel();
    auto shown = std::make_shared<KSCancelToken>();
    shownState_ = shown;
    using Self = KSConnectionTestViewController;
    auto settle = ks_bindWeak(weakSelf(), shown, [state](Self& self) {
        self.showConnectingCircles(state == KSConnectionTestStateTesting);
        if (state > KSConnectionTestStateTesting) {
            if (auto activity = self.activityImageView()) {
                activity->stopAnimating();
                activity->setImage(nullptr);
            }
        }
    });
    platform::DispatchQueue::main()->after(kStateAnimationDuration, settle);

    auto delegateRef = delegate.lock();
    if (!delegateRef) return;
    if (state == KSConnectionTestStateTesting) {
        delegateRef->connectionTestStateChangedTo(state);
        return;
    }
    // Next becomes the primary button for a very good place.
    actionTypeFirstAction = state == KSConnectionTestStateVeryGood ? KSContentActionTypeSecondary : KSContentActionTypePrimary;
    actionTypeSecondAction = state == KSConnectionTestStateVeryGood ? KSContentActionTypePrimary : KSContentActionTypeSecondary;
    // Dropped when a new test began in between.
    auto tellTheDelegate = ks_bindWeak(weakSelf(), shown, [state](Self& self) {
        if (auto delegateRef = self.delegate.lock()) delegateRef->connectionTestStateChangedTo(state);
    });
    platform::DispatchQueue::main()->after(kStateChangeNotificationDelay, tellTheDelegate);
}

void KSConnectionTestViewController::showConnectingCircles(bool show) {
    circlesAnimated_ = show;
    // Each circle fades in over 0.75 s, repeating and reversing, 0.15 s after the one before; taking the
    // animations away leaves them invisible.
    for (const auto& circle : circles_) setShownAlpha(circle.lock(), show ? 1 : 0);
}

std::vector<std::shared_ptr<KSContentAction>> KSConnectionTestViewController::actions() {
    auto weak = weakSelf();
    const bool done = state_ > KSConnectionTestStateTesting;
    auto restart = KSContentAction::actionWithTitle(
        text(done ? "connectionTestBtnRestartTest" : "connectionTestBtnTesting"), actionTypeFirstAction, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->reportAction("Retry");
            self->startConnectionTest();
        });
    restart->enabled = done;
    auto next = KSContentAction::actionWithTitle(text("txtNext"), actionTypeSecondAction, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->reportAction("Continue");
        if (auto delegateRef = self->delegate.lock()) delegateRef->connectionTestNextDidPress();
    });
    next->enabled = done;
    return {restart, next};
}

void KSConnectionTestViewController::reportAction(const char* action) const {
    KSAnalytics::sharedInstance()->reportAction(action, analyticsState());
}

void KSConnectionTestViewController::onBackDidPress() {
    auto delegateRef = delegate.lock();
    if (delegateRef && delegateRef->respondsToWizardNavigation(KSWizardNavigationCall::Back))
        delegateRef->wizardNavigationBackDidPress();
}

void KSConnectionTestViewController::onCancelDidPress() {
    reportAction("Cancel");
    auto delegateRef = delegate.lock();
    if (delegateRef && delegateRef->respondsToWizardNavigation(KSWizardNavigationCall::Cancel))
        delegateRef->wizardNavigationCancelDidPress();
}

}  // namespace kestrune
