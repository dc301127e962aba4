#pragma once
// The details steps of a storage device and of a VPN client: the details container with a static table
// (no polling), Back and swipe back ending the step.
//
//   auto usb = std::make_shared<KSUSBNodeDetailsViewCoordinator>(pushPresenter, device);
//   usb->finishFlow = [weakSelf, weakUsb] { ... silent refresh ... };
//   addChildCoordinator(usb);
//   usb->start();
#include <functional>
#include <memory>

#include "flows/device_list/details/KSDeviceDetailsContainerViewController.h"
#include "flows/device_list/details/KSUSBNodeDetailsViewModel.h"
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

class KSVPNNodeDetailsViewCoordinator : public KSStaticDetailsViewCoordinator {
public:
    KSVPNNodeDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                    std::shared_ptr<KSVPNNode> vpnNode)
        : KSStaticDetailsViewCoordinator(std::move(viewPresenter)), node(std::move(vpnNode)) {}
    const std::shared_ptr<KSVPNNode> node;

protected:
    std::shared_ptr<KSStaticDetailsViewModel> makeViewModel() override {
        return std::make_shared<KSVPNNodeDetailsViewModel>(node, "DeviceList/DeviceDetails");
    }
};

}  // namespace kestrune
