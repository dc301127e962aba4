#pragma once
// The details step of a storage device plugged into the gateway, on the static details pattern: a static table
// of the list row's values (KSUSBNodeDetailsViewModel), Back and swipe back ending the step.
//
//   auto usb = std::make_shared<KSUSBNodeDetailsViewCoordinator>(pushPresenter, device);
//   usb->finishFlow = [weakSelf, weakUsb] { ... silent refresh ... };
#include <memory>

#include "flows/device_list/details/KSStaticDetailsViewCoordinator.h"
#include "flows/device_list/details/KSUSBNodeDetailsViewModel.h"

namespace kestrune {

class KSUSBNodeDetailsViewCoordinator : public KSStaticDetailsViewCoordinator {
public:
    KSUSBNodeDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter, KSUSBDevice usbNode)
        : KSStaticDetailsViewCoordinator(std::move(viewPresenter)), node(std::move(usbNode)) {}
    const KSUSBDevice node;

protected:
    std::shared_ptr<KSStaticDetailsViewModel> makeViewModel() override {
        return std::make_shared<KSUSBNodeDetailsViewModel>(node, "DeviceList/DeviceDetails");
    }
};

}  // namespace kestrune
