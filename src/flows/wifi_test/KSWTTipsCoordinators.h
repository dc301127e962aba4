#pragma once
// The steps of the five tips screens of the Wi-Fi test's suggestions. Each pushes its screen (in a swipable
// container, so the screen's actions become bottom buttons) on the suggestions' presenter and ends by its back
// item (animated hide, then finishFlow) or a completed back swipe (finishFlow).
//
//   auto range = std::make_shared<KSWTWLANRangeCoordinator>(pushPresenter, phone, extender);
//   range->finishFlow = [weakSelf, weakRange] { ... removeChildCoordinator ... };
//   range->start();
//
// The gateway status button opens the system settings; the Wi-Fi range button opens the extender discovery
// page in the in-app browser over the screen (only a web address opens).
#include <functional>
#include <memory>
#include <string>

#include "flows/wifi_test/KSWTDeviceInfo.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSWTTipsViewController;
class KSWTTipsViewModel;

class KSWTTipsCoordinator : public KSBaseCoordinator {
public:
    explicit KSWTTipsCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter)
        : viewPresenter(std::move(viewPresenter)) {}

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    std::function<void()> finishFlow;

protected:
    /// Wires the model's back to the hide and the container's swipe to finishFlow, embeds the screen (its model
    /// already set) and shows the container. Answers the container.
    std::shared_ptr<KSSwipableContainerViewController> showTipsScreen(
        const std::shared_ptr<KSWTTipsViewController>& screen, const std::shared_ptr<KSWTTipsViewModel>& model);
    void finish();
};

class KSWTHarbexStatusCoordinator : public KSWTTipsCoordinator {
public:
    using KSWTTipsCoordinator::KSWTTipsCoordinator;
    void start() override;
};

class KSWTWLANRangeCoordinator : public KSWTTipsCoordinator {
public:
    KSWTWLANRangeCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                             std::shared_ptr<KSWTDeviceInfo> deviceInfo, std::shared_ptr<KSWTDeviceInfo> parentInfo)
        : KSWTTipsCoordinator(std::move(viewPresenter)),
          device(std::move(deviceInfo)),
          parentDevice(std::move(parentInfo)) {}
    void start() override;
    /// Opens the address in the in-app browser over the screen; nothing for text that is no web address.
    void runSafariBrowserFlowWithURLString(const std::string& urlString);

    const std::shared_ptr<KSWTDeviceInfo> device;
    const std::shared_ptr<KSWTDeviceInfo> parentDevice;
    std::shared_ptr<KSSwipableContainerViewController> container;
};

class KSWTHarbexPositioningCoordinator : public KSWTTipsCoordinator {
public:
    KSWTHarbexPositioningCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                     std::shared_ptr<KSWTDeviceInfo> deviceInfo, bool connectedToParent)
        : KSWTTipsCoordinator(std::move(viewPresenter)),
          device(std::move(deviceInfo)),
          isConnectedToParent(connectedToParent) {}
    void start() override;

    const std::shared_ptr<KSWTDeviceInfo> device;
    const bool isConnectedToParent;
};

class KSWTMeshelPositioningCoordinator : public KSWTTipsCoordinator {
public:
    KSWTMeshelPositioningCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                     std::shared_ptr<KSWTDeviceInfo> deviceInfo,
                                     std::shared_ptr<KSWTDeviceInfo> parentInfo)
        : KSWTTipsCoordinator(std::move(viewPresenter)),
          device(std::move(deviceInfo)),
          parentDevice(std::move(parentInfo)) {}
    void start() override;

    const std::shared_ptr<KSWTDeviceInfo> device;
    const std::shared_ptr<KSWTDeviceInfo> parentDevice;
};

class KSWTCableConnectionCoordinator : public KSWTTipsCoordinator {
public:
    KSWTCableConnectionCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                   std::shared_ptr<KSWTDeviceInfo> deviceInfo,
                                   std::shared_ptr<KSWTDeviceInfo> parentInfo)
        : KSWTTipsCoordinator(std::move(viewPresenter)),
          device(std::move(deviceInfo)),
          parentDevice(std::move(parentInfo)) {}
    void start() override;

    const std::shared_ptr<KSWTDeviceInfo> device;
    const std::shared_ptr<KSWTDeviceInfo> parentDevice;
};

}  // namespace kestrune
