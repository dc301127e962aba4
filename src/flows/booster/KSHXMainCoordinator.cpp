#include "flows/booster/KSHXMainCoordinator.h"

#include "flows/booster/KSHXLandingErrorViewController.h"
#include "flows/booster/KSHXLandingViewController.h"
#include "flows/booster/KSHXViewControllersFactory.h"
#include "flows/booster/wizard/KSHXPreparationViewCoordinator.h"
#include "flows/booster/status/KSHXLEDBehaviourViewCoordinator.h"
#include "flows/booster/status/KSHXStatusTableViewController.h"
#include "flows/booster/status/KSHXStatusTipsCoordinators.h"
#include "gateway/KSBind.h"
#include "gateway/KSGatewayConnector.h"
#include "platform/foundation/URL.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSSystem.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

// What the landing error screen shows and does in one landing state.
struct ErrorScreenContent {
    const char* title;
    const char* details;
    const char* primaryText;
    const char* primaryAction;
    const char* secondaryText;  // null: no second button
    const char* secondaryAction;
    const char* analyticsState;
    enum class Primary { OpenCheckAvailability, OpenSupport, Retry } primary;
};

std::optional<ErrorScreenContent> errorContentForState(std::uint64_t state) {
    using P = ErrorScreenContent::Primary;
    switch (state) {
        case KSHXLandingViewStateNotSupported:
            return ErrorScreenContent{"txtLblHXNotSupported", "txtHXNotSupported", "txtLblCheckAvailability",
                                      "CheckAvailability", nullptr, nullptr, "SkyrelErrorNotSupported",
                                      P::OpenCheckAvailability};
        case KSHXLandingViewStateServiceUnavailable:
        case KSHXLandingViewStateError:
            return ErrorScreenContent{"txtLblServiceUnavailable", "txtHXServiceUnavailable", "txtLblVeltronaSupport",
                                      "VeltronaSupport", nullptr, nullptr, "SkyrelErrorServiceUnavailable",
                                      P::OpenSupport};
        case KSHXLandingViewStateNoInternet:
            return ErrorScreenContent{"txtLblNoInternetConnection", "txtNoInternetConnection", "txtLblTryAgain",
                                      "Retry", "txtLblSystemSettings", "OpenSystemSettings", "SkyrelErrorNoInternet",
                                      P::Retry};
        case KSHXLandingViewStateNotConnectedToWLAN:
            return ErrorScreenContent{"txtLblNotConnectedToWLAN", "txtNotConnectedToWLAN", "txtLblTryAgain", "Retry",
                                      "txtLblSystemSettings", "OpenSystemSettings", "SkyrelErrorNotConnectedToWLAN",
                                      P::Retry};
        default:
            return std::nullopt;
    }
}

}  // namespace

KSHXMainCoordinator::~KSHXMainCoordinator() {
    // Nothing the landing asked for may answer into a flow that is gone.
    if (landingViewModel_) landingViewModel_->cancelSkyrelConfigurationChecking();
}

std::function<void()> KSHXMainCoordinator::removeChildWhenFinished(const std::shared_ptr<KSCoordinator>& child) {
    auto weak = weakFromThisAs<KSHXMainCoordinator>();
    std::weak_ptr<KSCoordinator> weakChild = child;
    return [weak, weakChild] {
        auto self = weak.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
}

void KSHXMainCoordinator::start() {
    auto weak = weakFromThisAs<KSHXMainCoordinator>();
    swipeToBack_ = std::make_shared<KSSwipeToBackViewController>();
    swipeToBack_->setDebugName("KSHXLandingContainer");
    swipeToBack_->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    auto landing = KSHXViewControllersFactory::landingViewController();
    if (!landing) return;
    landingViewController_ = landing;

    landingViewModel_ = std::make_shared<KSHXLandingViewModel>(services);
    landingViewModel_->onBackDidPress = [weak] {
        auto self = weak.lock();
        if (!self || !self->viewPresenter) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weak] {
            if (auto self = weak.lock()) self->finish();
        });
    };
    landingViewModel_->stateDidChangeHandler = [weak](KSHXLandingViewState state) {
        auto self = weak.lock();
        if (!self) return;
        auto child = self->hxSetupGetChildViewControllerForState(state);
        auto landing = self->landingViewController();
        if (child && landing) landing->showChildViewController(child);
    };
    landingViewModel_->shouldPreventConfigurationCheck = [weak] {
        auto self = weak.lock();
        return self ? self->preventConfigurationCheck_ : false;
    };
    landing->delegate = landingViewModel_;
    ks_addChildViewController(swipeToBack_, landing, true);
    if (viewPresenter) viewPresenter->showViewController(swipeToBack_);
}

void KSHXMainCoordinator::finish() {
    // Stay alive through the callback: it tears the flow down and drops this coordinator.
    auto keep = shared_from_this();
    if (landingViewModel_) landingViewModel_->cancelSkyrelConfigurationChecking();
    if (finishFlow) {
        auto callback = finishFlow;
        callback(0);
    }
}

// --- the landing's child screens ---

std::shared_ptr<platform::ViewController> KSHXMainCoordinator::hxSetupGetChildViewControllerForState(std::uint64_t state) {
    switch (state) {
        case KSHXLandingViewStateChecking:
            return KSCommonViewControllersFactory::activityViewController();
        case KSHXLandingViewStateIntro: {
            auto container = KSCommonViewControllersFactory::containerViewController();
            auto intro = KSHXViewControllersFactory::hxIntroViewController();
            if (!container || !intro) return nullptr;
            intro->delegate = std::static_pointer_cast<KSHXMainCoordinator>(shared_from_this());
            container->embedContentViewController(intro);
            return container;
        }
        case KSHXLandingViewStateNotSupported:
        case KSHXLandingViewStateServiceUnavailable:
        case KSHXLandingViewStateNoInternet:
        case KSHXLandingViewStateNotConnectedToWLAN:
        case KSHXLandingViewStateError:
            return errorViewControllerForLandingViewState(state == KSHXLandingViewStateError
                                                              ? KSHXLandingViewStateServiceUnavailable
                                                              : state);
        case KSHXLandingViewStateBoosterStatus:
            return statusTableViewController();
        default:
            return nullptr;
    }
}

std::shared_ptr<KSHXLandingErrorViewController> KSHXMainCoordinator::errorViewControllerForLandingViewState(
    std::uint64_t state) {
    const auto content = errorContentForState(state);
    if (!content) return nullptr;
    auto screen = KSHXViewControllersFactory::landingScreenErrorViewController();
    if (!screen) return nullptr;
    screen->setErrorTitle(text(content->title));
    screen->setErrorDetails(text(content->details));
    screen->setPrimaryButtonText(text(content->primaryText));
    screen->setSecondaryButtonText(content->secondaryText ? text(content->secondaryText) : std::string());
    const std::string analyticsState = content->analyticsState;
    screen->onViewDidAppear = [analyticsState] { KSAnalytics::sharedInstance()->reportState(analyticsState); };

    auto weak = weakFromThisAs<KSHXMainCoordinator>();
    const std::string primaryAction = content->primaryAction;
    switch (content->primary) {
        case ErrorScreenContent::Primary::OpenCheckAvailability:
        case ErrorScreenContent::Primary::OpenSupport: {
            const char* urlKey = content->primary == ErrorScreenContent::Primary::OpenCheckAvailability
                                     ? "urlCheckHXAvailability"
                                     : "urlVeltronaSupport";
            screen->onPrimaryAction = [weak, analyticsState, primaryAction, urlKey] {
                auto self = weak.lock();
                if (!self) return;
                KSAnalytics::sharedInstance()->reportAction(primaryAction, analyticsState);
                self->showURLFromString(text(urlKey));
            };
            break;
        }
        case ErrorScreenContent::Primary::Retry:
            screen->onPrimaryAction = [weak, analyticsState, primaryAction] {
                auto self = weak.lock();
                if (!self) return;
                KSAnalytics::sharedInstance()->reportAction(primaryAction, analyticsState);
                if (self->landingViewModel_) self->landingViewModel_->checkSkyrelConfiguration();
            };
            break;
    }
    if (content->secondaryText) {
        const std::string secondaryAction = content->secondaryAction;
        screen->onSecondaryAction = [weak, analyticsState, secondaryAction] {
            if (!weak.lock()) return;
            KSAnalytics::sharedInstance()->reportAction(secondaryAction, analyticsState);
            KSSystem::openSystemSettings();
        };
    }
    return screen;
}

void KSHXMainCoordinator::showURLFromString(const std::optional<std::string>& urlString) {
    if (!urlString || !platform::URL::fromString(*urlString)) {
        KSLogInfo("Cannot open the address %@", urlString);
        return;
    }
    auto landing = landingViewController();
    if (!landing) return;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(landing);
    auto web = std::make_shared<KSSafariCoordinator>(*urlString, presenter);
    web->finishFlow = removeChildWhenFinished(web);
    addChildCoordinator(web);
    web->start();
}

// --- the intro ---

void KSHXMainCoordinator::hxIntroViewControllerDiscoverDidPress() { showURLFromString(text("urlDiscoverSkyrel")); }

void KSHXMainCoordinator::hxIntroViewControllerAddDidPress() {
    services->gatewayConnector()->checkRemoteTunnelActiveWithCompletion(
        ks_bindWeak(weakFromThisAs<KSHXMainCoordinator>(), [](KSHXMainCoordinator& self, bool remoteTunnelActive) {
            if (remoteTunnelActive) {
                self.runRemoteAccessWarning();
            } else {
                self.runSetupFlow();
            }
        }));
}

void KSHXMainCoordinator::runRemoteAccessWarning() {
    auto landing = landingViewController();
    if (!landing) return;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(landing);
    auto configurator = std::make_shared<KSConfirmationDialogConfigurator>(
        text("remoteAccessHXWarningTitle"), text("remoteAccessHXWarningText"), text("txtOk"), std::nullopt,
        std::string("MeshelInstallation/RemoteWarning"));
    auto dialog = std::make_shared<KSConfirmationDialogCoordinator>(presenter, configurator);
    auto remove = removeChildWhenFinished(dialog);
    dialog->finishFlow = [remove](bool) { remove(); };
    addChildCoordinator(dialog);
    dialog->start();
}

void KSHXMainCoordinator::runSetupFlow(const std::shared_ptr<platform::ViewController>& presentingViewController,
                                       std::function<void()> onFinished) {
    std::shared_ptr<platform::ViewController> presenting = presentingViewController;
    if (!presenting) presenting = landingViewController();
    if (!presenting) return;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(presenting);
    auto wizard = std::make_shared<KSHXPreparationViewCoordinator>(presenter, services);
    auto remove = removeChildWhenFinished(wizard);
    wizard->finishFlow = [remove, onFinished] {
        remove();
        if (onFinished) onFinished();
    };
    addChildCoordinator(wizard);
    wizard->start();
}

// --- what the status table asks for ---

std::shared_ptr<platform::ViewController> KSHXMainCoordinator::statusTableViewController() {
    auto screen = KSHXViewControllersFactory::boosterStatusViewController();
    if (!screen || !landingViewModel_) return nullptr;
    auto model = std::make_shared<KSHXStatusTableViewModel>(landingViewModel_->mobileConnectionData,
                                                            landingViewModel_->homeConnectionData, services);
    auto weak = weakFromThisAs<KSHXMainCoordinator>();
    model->onShowLEDBehaviour = [weak] {
        if (auto self = weak.lock()) self->showLEDBehaviourFlow();
    };
    model->onShowWeakSkyrelSignalInfo = [weak] {
        if (auto self = weak.lock()) self->showBoosterSignalStrengthTips();
    };
    model->onShowWeakHarbexLinkQualityInfo = [weak] {
        if (auto self = weak.lock()) self->showHarbexLinkQualityTips();
    };
    model->onBoosterInfoError = [weak] {
        if (auto self = weak.lock()) self->showBoosterStatusError();
    };
    model->onShowHarbexIsOfflineInfo = [weak] {
        if (auto self = weak.lock()) self->showSkyrelOfflineTips();
    };
    screen->viewModel = model;
    return screen;
}

void KSHXMainCoordinator::showSkyrelOfflineTips() {
    auto tips = std::make_shared<KSHXOfflineTipsViewCoordinator>(viewPresenter, services);
    auto weak = weakFromThisAs<KSHXMainCoordinator>();
    tips->runInstallationFlow = [weak](const std::shared_ptr<platform::ViewController>& presentingViewController,
                                       std::function<void()> onFinished) {
        if (auto self = weak.lock()) self->runSetupFlow(presentingViewController, std::move(onFinished));
    };
    runTipsStep(tips, [tips](std::function<void()> finishFlow) { tips->finishFlow = std::move(finishFlow); });
}

void KSHXMainCoordinator::showHarbexLinkQualityTips() {
    auto tips = std::make_shared<KSHXLinkQualityTipsViewCoordinator>(viewPresenter);
    runTipsStep(tips, [tips](std::function<void()> finishFlow) { tips->finishFlow = std::move(finishFlow); });
}

void KSHXMainCoordinator::showBoosterSignalStrengthTips() {
    auto tips = std::make_shared<KSHXSignalStrengthTipsViewCoordinator>(viewPresenter);
    runTipsStep(tips, [tips](std::function<void()> finishFlow) { tips->finishFlow = std::move(finishFlow); });
}

void KSHXMainCoordinator::showLEDBehaviourFlow() {
    auto landing = landingViewController();
    if (!landing) return;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(landing);
    auto led = std::make_shared<KSHXLEDBehaviourViewCoordinator>(presenter, "SkyrelLEDBehaviour");
    runTipsStep(led, [led](std::function<void()> finishFlow) { led->finishFlow = std::move(finishFlow); });
}

void KSHXMainCoordinator::runTipsStep(const std::shared_ptr<KSCoordinator>& step,
                                      const std::function<void(std::function<void()>)>& setFinishFlow) {
    if (!step) return;
    preventConfigurationCheck_ = true;
    auto weak = weakFromThisAs<KSHXMainCoordinator>();
    std::weak_ptr<KSCoordinator> weakStep = step;
    if (setFinishFlow) {
        setFinishFlow([weak, weakStep] {
            auto self = weak.lock();
            auto step = weakStep.lock();
            if (!self || !step) return;
            self->removeChildCoordinator(step);
            self->preventConfigurationCheck_ = false;
        });
    }
    addChildCoordinator(step);
    step->start();
}

std::shared_ptr<KSErrorScreenDescriptor> KSHXMainCoordinator::errorDescriptorForBoosterStatusError() {
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(text("boosterDetailsErrorTitle"),
                                                                   text("boosterDetailsErrorDetails"));
    auto weak = weakFromThisAs<KSHXMainCoordinator>();
    descriptor->addAction(KSErrorScreenAction::actionWithTitle(text("txtOk"), KSContentActionTypePrimary, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->preventConfigurationCheck_ = false;
        KSAnalytics::sharedInstance()->reportAction(std::string("OK"), std::string("SkyrelStatus/ConnectionLost"));
        if (self->landingViewModel_) self->landingViewModel_->checkSkyrelConfiguration();
    }));
    return descriptor;
}

void KSHXMainCoordinator::showBoosterStatusError() {
    auto landing = landingViewController();
    if (!landing) return;
    preventConfigurationCheck_ = true;
    KSOverlayErrorCoordinator::runAsChild(*this, errorDescriptorForBoosterStatusError(), landing,
                                          std::string("SkyrelStatus/ConnectionLost"));
}

}  // namespace kestrune
