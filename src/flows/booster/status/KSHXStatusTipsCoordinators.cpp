#include "flows/booster/status/KSHXStatusTipsCoordinators.h"

#include "flows/booster/KSHXViewControllersFactory.h"

namespace kestrune {

// --- the family's base ---

std::shared_ptr<KSSwipableContainerViewController> KSHXStatusTipsViewCoordinator::showTipsScreen(
    const std::shared_ptr<KSHXStatusTipsViewController>& screen) {
    auto weak = weakFromThisAs<KSHXStatusTipsViewCoordinator>();
    auto container = KSSwipableContainerViewController::makeSwipableContainerViewController();
    container->onSwipeToBackDidOccur = [weak] {
        // The swipe has already taken the screen away.
        if (auto self = weak.lock()) self->finish();
    };
    if (!screen) return container;
    screen->onBackDidPressHandler = [weak] {
        if (auto self = weak.lock()) self->teardown();
    };
    container->embedContentViewController(screen);
    if (viewPresenter) viewPresenter->showViewController(container);
    return container;
}

void KSHXStatusTipsViewCoordinator::teardown() {
    if (!viewPresenter) return;
    auto weak = weakFromThisAs<KSHXStatusTipsViewCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        if (auto self = weak.lock()) self->finish();
    });
}

void KSHXStatusTipsViewCoordinator::finish() {
    auto keep = shared_from_this();
    if (finishFlow) {
        auto callback = finishFlow;
        callback();
    }
}

// --- the three screens ---

void KSHXLinkQualityTipsViewCoordinator::start() {
    showTipsScreen(KSHXViewControllersFactory::linkQualityTipsViewController());
}

void KSHXSignalStrengthTipsViewCoordinator::start() {
    showTipsScreen(KSHXViewControllersFactory::signalStrengthTipsViewController());
}

void KSHXOfflineTipsViewCoordinator::start() {
    auto screen = KSHXViewControllersFactory::offlineTipsViewController();
    if (screen) {
        auto weak = weakFromThisAs<KSHXOfflineTipsViewCoordinator>();
        screen->onRestartInstallationDidPress = [weak] {
            if (auto self = weak.lock()) self->startInstallationFlow();
        };
    }
    containerViewController = showTipsScreen(screen);
}

void KSHXOfflineTipsViewCoordinator::startInstallationFlow() {
    if (!containerViewController || !runInstallationFlow) return;
    auto weak = weakFromThisAs<KSHXOfflineTipsViewCoordinator>();
    auto run = runInstallationFlow;
    run(containerViewController, [weak] {
        // The wizard has dismissed itself: finish, then take the tips screen away too.
        auto self = weak.lock();
        if (!self) return;
        self->finish();
        if (self->viewPresenter) self->viewPresenter->hideViewControllerAnimated(true, nullptr);
    });
}

}  // namespace kestrune
