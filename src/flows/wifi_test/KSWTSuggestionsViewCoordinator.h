#pragma once
// The suggestions of one weak row of the Wi-Fi test: pushes the list (in a swipe-to-back container) above the
// main screen and opens each suggestion's tips screen on the same presenter, or, for the home-networking
// tips, the web page in the in-app browser over the list.
//
//   auto suggestions = std::make_shared<KSWTSuggestionsViewCoordinator>(pushPresenter, phone, gateway, 2);
//   suggestions->finishFlow = [weakSelf, weakChild] { ... removeChildCoordinator ... };
//   addChildCoordinator(suggestions);
//   suggestions->start();
//
// It ends by the back item (animated hide, then finishFlow) or a completed back swipe (finishFlow). Each tips
// screen is a child that leaves the children when it ends; the list stays underneath.
#include <cstdint>
#include <functional>
#include <memory>

#include "flows/wifi_test/KSWTDeviceInfo.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSWTSuggestionsViewCoordinator : public KSBaseCoordinator {
public:
    KSWTSuggestionsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                   std::shared_ptr<KSWTDeviceInfo> device, std::shared_ptr<KSWTDeviceInfo> parent,
                                   std::int64_t numberOfMeshels)
        : viewPresenter(std::move(viewPresenter)),
          deviceInfo(std::move(device)),
          parentInfo(std::move(parent)),
          numberOfMeshels(numberOfMeshels) {}

    void start() override;
    void runSuggestionFlowForSuggestion(std::int64_t suggestion);
    void runCheckHarbexStatus();
    void runImproveWLANRange();
    void runHarbexPositioningFlow();
    void runMeshelPositioningFlow();
    void runCableConnectionFlow();
    void runSafariBrowserFlow();

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSWTDeviceInfo> deviceInfo;
    const std::shared_ptr<KSWTDeviceInfo> parentInfo;
    const std::int64_t numberOfMeshels;
    std::shared_ptr<KSSwipeToBackViewController> containerViewController;
    std::function<void()> finishFlow;

private:
    void finish();
    /// Adds `child` with a finishFlow that removes it again, and starts it.
    template <typename Child>
    void runChild(const std::shared_ptr<Child>& child);
};

}  // namespace kestrune
