#pragma once
// The pattern of the static details steps (a storage device, KSUSBNodeDetailsViewCoordinator; a VPN client,
// KSVPNNodeDetailsViewCoordinator): the details container with a static table (no polling), Back and swipe
// back ending the step. A subclass makes the table's model.
//
//   auto usb = std::make_shared<KSUSBNodeDetailsViewCoordinator>(pushPresenter, device);
//   usb->finishFlow = [weakSelf, weakUsb] { ... silent refresh ... };
//   addChildCoordinator(usb);
//   usb->start();
#include <functional>
#include <memory>

#include "flows/device_list/details/KSDeviceDetailsContainerViewController.h"
#include "flows/device_list/details/KSStaticDetailsViewModel.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSStaticDetailsViewCoordinator : public KSBaseCoordinator {
public:
    explicit KSStaticDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter)
        : viewPresenter(std::move(viewPresenter)) {}
    void start() override;

    std::function<void()> finishFlow;
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    std::shared_ptr<KSDeviceDetailsContainerViewController> containerViewController;

protected:
    virtual std::shared_ptr<KSStaticDetailsViewModel> makeViewModel() = 0;

private:
    void finish();
    bool finished_ = false;
};

}  // namespace kestrune
