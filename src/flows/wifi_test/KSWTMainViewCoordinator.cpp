#include "flows/wifi_test/KSWTMainViewCoordinator.h"

#include "flows/wifi_test/KSWTAdditionalInfoViewCoordinator.h"
#include "flows/wifi_test/KSWTMainViewController.h"
#include "flows/wifi_test/KSWTMainViewModel.h"
#include "flows/wifi_test/KSWTSuggestionsViewCoordinator.h"
#include "flows/wifi_test/KSWTViewControllersFactory.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSWTMainViewCoordinator::start() {
    auto weak = weakFromThisAs<KSWTMainViewCoordinator>();
    swipeableContainer = std::make_shared<KSSwipeToBackViewController>();
    swipeableContainer->setDebugName("KSWTMainContainer");
    // The swipe has already taken the screen off the stack.
    swipeableContainer->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    auto screen = KSWTViewControllersFactory::mainViewController();
    if (!screen) return;
    auto model = KSWTMainViewModel::make(services);
    model->onBackDidPress = [weak] {
        auto self = weak.lock();
        if (!self || !self->viewPresenter) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weak] {
            if (auto self = weak.lock()) self->finish();
        });
    };
    model->onLearnMoreDidPress = [weak](const std::shared_ptr<KSTopologyNode>& node,
                                        const std::optional<std::string>& analyticsState) {
        if (auto self = weak.lock()) self->runAdditionalInfoFlowForNode(node, analyticsState);
    };
    model->onShowSuggestionDidPress = [weak](const std::shared_ptr<KSWTDeviceInfo>& device,
                                             const std::shared_ptr<KSWTDeviceInfo>& parent,
                                             std::int64_t numberOfMeshels) {
        if (auto self = weak.lock()) self->runSuggestionsFlowForDevice(device, parent, numberOfMeshels);
    };
    screen->viewModel = model;
    mainViewController_ = screen;
    mainViewModel_ = model;
    ks_addChildViewController(swipeableContainer, screen, true);
    if (viewPresenter) viewPresenter->showViewController(swipeableContainer);
}

KSWTMainViewCoordinator::~KSWTMainViewCoordinator() {
    // Dropped by the client's teardown (the host's cancel): nothing of the test may run on.
    if (auto model = mainViewModel_.lock()) model->endFlow();
}

void KSWTMainViewCoordinator::finish() {
    // Stay alive through the callback: it may drop the last hold on this coordinator.
    auto self = shared_from_this();
    // The flow is over: no outcome lands and no test starts again.
    if (auto model = mainViewModel_.lock()) model->endFlow();
    if (finishFlow) {
        auto callback = finishFlow;
        callback();
    }
}

void KSWTMainViewCoordinator::runSuggestionsFlowForDevice(const std::shared_ptr<KSWTDeviceInfo>& device,
                                                          const std::shared_ptr<KSWTDeviceInfo>& parent,
                                                          std::int64_t numberOfMeshels) {
    if (!device) return;
    auto suggestions = std::make_shared<KSWTSuggestionsViewCoordinator>(viewPresenter, device, parent, numberOfMeshels);
    auto weak = weakFromThisAs<KSWTMainViewCoordinator>();
    std::weak_ptr<KSWTSuggestionsViewCoordinator> weakChild = suggestions;
    suggestions->finishFlow = [weak, weakChild] {
        auto self = weak.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(suggestions);
    suggestions->start();
}

void KSWTMainViewCoordinator::runAdditionalInfoFlowForNode(const std::shared_ptr<KSTopologyNode>& node,
                                                           const std::optional<std::string>& analyticsState) {
    if (!node || !swipeableContainer) return;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(swipeableContainer);
    auto sheet = std::make_shared<KSWTAdditionalInfoViewCoordinator>(presenter, node, analyticsState);
    auto weak = weakFromThisAs<KSWTMainViewCoordinator>();
    std::weak_ptr<KSWTAdditionalInfoViewCoordinator> weakChild = sheet;
    sheet->finishFlow = [weak, weakChild] {
        auto self = weak.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(sheet);
    sheet->start();
}

}  // namespace kestrune
