#include "flows/wifi_test/KSWTTipsCoordinators.h"

#include "flows/wifi_test/KSWTTipsViewControllers.h"
#include "flows/wifi_test/KSWTViewControllersFactory.h"
#include "platform/foundation/URL.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSSystem.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

std::shared_ptr<KSSwipableContainerViewController> KSWTTipsCoordinator::showTipsScreen(
    const std::shared_ptr<KSWTTipsViewController>& screen, const std::shared_ptr<KSWTTipsViewModel>& model) {
    auto weak = weakFromThisAs<KSWTTipsCoordinator>();
    auto container = KSSwipableContainerViewController::makeSwipableContainerViewController();
    container->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    if (!screen || !model) return container;
    model->onBackDidPress = [weak] {
        auto self = weak.lock();
        if (!self || !self->viewPresenter) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weak] {
            if (auto self = weak.lock()) self->finish();
        });
    };
    container->embedContentViewController(screen);
    if (viewPresenter) viewPresenter->showViewController(container);
    return container;
}

void KSWTTipsCoordinator::finish() {
    auto self = shared_from_this();
    if (finishFlow) {
        auto callback = finishFlow;
        callback();
    }
}

void KSWTHarbexStatusCoordinator::start() {
    auto screen = KSWTViewControllersFactory::harbexStatusViewController();
    auto model = std::make_shared<KSWTHarbexStatusViewModel>();
    model->onSettingsDidPress = [] { KSSystem::openSystemSettings(); };
    if (screen) screen->viewModel = model;
    showTipsScreen(screen, model);
}

void KSWTWLANRangeCoordinator::start() {
    auto screen = KSWTViewControllersFactory::wlanRangeViewController();
    auto model = std::make_shared<KSWTWLANRangeViewModel>(device, parentDevice);
    auto weak = weakFromThisAs<KSWTWLANRangeCoordinator>();
    model->onActionButtonDidPress = [weak](const std::optional<std::string>& urlString) {
        auto self = weak.lock();
        if (self && urlString) self->runSafariBrowserFlowWithURLString(*urlString);
    };
    if (screen) screen->viewModel = model;
    container = showTipsScreen(screen, model);
}

void KSWTWLANRangeCoordinator::runSafariBrowserFlowWithURLString(const std::string& urlString) {
    if (!platform::URL::fromString(urlString) || !KSSafariCoordinator::isWebAddress(urlString) || !container) return;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(container);
    auto safari = std::make_shared<KSSafariCoordinator>(urlString, presenter);
    auto weak = weakFromThisAs<KSWTWLANRangeCoordinator>();
    std::weak_ptr<KSSafariCoordinator> weakChild = safari;
    safari->finishFlow = [weak, weakChild] {
        auto self = weak.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(safari);
    safari->start();
}

void KSWTHarbexPositioningCoordinator::start() {
    auto screen = KSWTViewControllersFactory::harbexPositioningViewController();
    auto model = std::make_shared<KSWTHarbexPositioningViewModel>(device, isConnectedToParent);
    if (screen) screen->viewModel = model;
    showTipsScreen(screen, model);
}

void KSWTMeshelPositioningCoordinator::start() {
    auto screen = KSWTViewControllersFactory::meshelPositioningViewController();
    auto model = std::make_shared<KSWTMeshelPositioningViewModel>(device, parentDevice);
    if (screen) screen->viewModel = model;
    showTipsScreen(screen, model);
}

void KSWTCableConnectionCoordinator::start() {
    auto screen = KSWTViewControllersFactory::cableConnectionViewController();
    auto model = std::make_shared<KSWTCableConnectionViewModel>(device, parentDevice);
    if (screen) screen->viewModel = model;
    showTipsScreen(screen, model);
}

}  // namespace kestrune
