#include "flows/wifi_test/KSWTSuggestionsViewCoordinator.h"

#include "flows/wifi_test/KSWTSuggestionsViewController.h"
#include "flows/wifi_test/KSWTSuggestionsViewModel.h"
#include "flows/wifi_test/KSWTTipsCoordinators.h"
#include "flows/wifi_test/KSWTViewControllersFactory.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSWTSuggestionsViewCoordinator::start() {
    auto weak = weakFromThisAs<KSWTSuggestionsViewCoordinator>();
    containerViewController = std::make_shared<KSSwipeToBackViewController>();
    containerViewController->setDebugName("KSWTSuggestionsContainer");
    containerViewController->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    auto screen = KSWTViewControllersFactory::suggestionsViewController();
    if (!screen) return;
    auto model = std::make_shared<KSWTSuggestionsViewModel>(deviceInfo, parentInfo, numberOfMeshels);
    model->onBackDidPress = [weak] {
        auto self = weak.lock();
        if (!self || !self->viewPresenter) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weak] {
            if (auto self = weak.lock()) self->finish();
        });
    };
    model->onSelectSuggestion = [weak](std::int64_t suggestion) {
        if (auto self = weak.lock()) self->runSuggestionFlowForSuggestion(suggestion);
    };
    screen->viewModel = model;
    ks_addChildViewController(containerViewController, screen, true);
    if (viewPresenter) viewPresenter->showViewController(containerViewController);
}

void KSWTSuggestionsViewCoordinator::finish() {
    auto self = shared_from_this();
    if (finishFlow) {
        auto callback = finishFlow;
        callback();
    }
}

template <typename Child>
void KSWTSuggestionsViewCoordinator::runChild(const std::shared_ptr<Child>& child) {
    auto weak = weakFromThisAs<KSWTSuggestionsViewCoordinator>();
    std::weak_ptr<Child> weakChild = child;
    child->finishFlow = [weak, weakChild] {
        auto self = weak.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(child);
    child->start();
}

void KSWTSuggestionsViewCoordinator::runSuggestionFlowForSuggestion(std::int64_t suggestion) {
    switch (suggestion) {
        case KSWTSuggestionCheckHarbexStatus: return runCheckHarbexStatus();
        case KSWTSuggestionImproveWLANRange: return runImproveWLANRange();
        case KSWTSuggestionRepositionHarbex: return runHarbexPositioningFlow();
        case KSWTSuggestionRepositionMeshel: return runMeshelPositioningFlow();
        case KSWTSuggestionConnectMeshelViaCable: return runCableConnectionFlow();
        case KSWTSuggestionTipsForHomeNetworking: return runSafariBrowserFlow();
        default: return;
    }
}

void KSWTSuggestionsViewCoordinator::runCheckHarbexStatus() {
    runChild(std::make_shared<KSWTHarbexStatusCoordinator>(viewPresenter));
}

void KSWTSuggestionsViewCoordinator::runImproveWLANRange() {
    runChild(std::make_shared<KSWTWLANRangeCoordinator>(viewPresenter, deviceInfo, parentInfo));
}

void KSWTSuggestionsViewCoordinator::runHarbexPositioningFlow() {
    runChild(std::make_shared<KSWTHarbexPositioningCoordinator>(viewPresenter, deviceInfo, parentInfo != nullptr));
}

void KSWTSuggestionsViewCoordinator::runMeshelPositioningFlow() {
    runChild(std::make_shared<KSWTMeshelPositioningCoordinator>(viewPresenter, deviceInfo, parentInfo));
}

void KSWTSuggestionsViewCoordinator::runCableConnectionFlow() {
    runChild(std::make_shared<KSWTCableConnectionCoordinator>(viewPresenter, deviceInfo, parentInfo));
}

void KSWTSuggestionsViewCoordinator::runSafariBrowserFlow() {
    const auto address = KSCommonViewControllersFactory::localizedString("wlanTestTipsForHomeNetworkingLink");
    // Only a web address opens; any other text opens nothing.
    if (!KSSafariCoordinator::isWebAddress(address) || !containerViewController) return;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    runChild(std::make_shared<KSSafariCoordinator>(address, presenter));
}

}  // namespace kestrune
