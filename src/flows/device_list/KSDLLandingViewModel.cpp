#include "flows/device_list/KSDLLandingViewModel.h"

#include "platform/foundation/DispatchQueue.h"
#include "services/KSApplicationSwitchRequester.h"
#include "services/KSHandsetsDiscoverer.h"
#include "services/KSTopologyDiscoverer.h"
#include "services/KSUSBDevicesDiscoverer.h"

namespace kestrune {

void KSDLLandingViewModel::setState(KSDLLandingState state) {
    if (state == state_) return;
    state_ = state;
    if (stateDidChangeHandler) stateDidChangeHandler(state);
}

void KSDLLandingViewModel::refreshDeviceList() {
    if (flow_->isCancelled()) return;
    if (shouldPreventDeviceListRefresh && shouldPreventDeviceListRefresh()) return;
    cancelRefreshOperation();
    refreshInterrupted_ = false;
    setState(KSDLLandingStateLoading);
    std::weak_ptr<KSDLLandingViewModel> weak = weak_from_this();
    platform::DispatchQueue::main()->after(kDiscoveryDelay, [weak, flow = flow_] {
        auto self = weak.lock();
        if (!self || flow->isCancelled()) return;
        self->requestTopology();
    });
}

void KSDLLandingViewModel::cancelRefreshOperation() {
    if (auto token = operationToken_.lock()) {
        token->cancel();
        // The cancelled step never answers, so the chain cannot reach a list or an error screen on its own.
        if (state_ == KSDLLandingStateLoading) refreshInterrupted_ = true;
    }
    operationToken_.reset();
}

void KSDLLandingViewModel::endFlow() {
    flow_->cancel();
    cancelRefreshOperation();
}

void KSDLLandingViewModel::processError(KSUILayerError error) {
    setState(error == KSUILayerErrorNotConnectedToWLAN ? KSDLLandingStateErrorNotConnectedToWLAN
                                                       : KSDLLandingStateErrorNoInternet);
}

void KSDLLandingViewModel::requestTopology() {
    if (!services) return;
    std::weak_ptr<KSDLLandingViewModel> weak = weak_from_this();
    operationToken_ = services->topologyDiscoverer()->discoverNodesWithSuccessHandler(
        [weak](const std::shared_ptr<KSTopologyOverview>& overview) {
            auto self = weak.lock();
            if (!self) return;
            self->topologyOverview_ = overview;
            self->requestUSBDevices();
        },
        [weak](KSUILayerError error) {
            if (auto self = weak.lock()) self->processError(error);
        });
}

void KSDLLandingViewModel::requestUSBDevices() {
    auto discoverer = services->usbDevicesDiscoverer();
    if (!discoverer->isSupported()) {
        usbDevices_.reset();
        requestApplicationSwitch();
        return;
    }
    std::weak_ptr<KSDLLandingViewModel> weak = weak_from_this();
    operationToken_ = discoverer->discoverUSBDevicesWithSuccessHandler(
        [weak](std::vector<KSUSBDevice> devices) {
            auto self = weak.lock();
            if (!self) return;
            self->usbDevices_ = std::move(devices);
            self->requestApplicationSwitch();
        },
        [weak](KSUILayerError) {
            auto self = weak.lock();
            if (!self) return;
            self->usbDevices_.reset();
            self->requestApplicationSwitch();
        });
}

void KSDLLandingViewModel::requestApplicationSwitch() {
    auto requester = services->applicationSwitchRequester();
    if (!requester->isSupported()) {
        applicationSwitchResult_ = KSDeviceListApplicationSwitchResultNotSupported;
        requestHandsets();
        return;
    }
    std::weak_ptr<KSDLLandingViewModel> weak = weak_from_this();
    operationToken_ = requester->requestApplicationSwitchWithSuccessHandler(
        [weak](KSApplicationSwitchState state) {
            auto self = weak.lock();
            if (!self) return;
            self->applicationSwitchResult_ = state == KSApplicationSwitchStateOn ? KSDeviceListApplicationSwitchResultOn
                                                                                 : KSDeviceListApplicationSwitchResultOff;
            self->requestHandsets();
        },
        [weak](KSUILayerError) {
            auto self = weak.lock();
            if (!self) return;
            self->applicationSwitchResult_ = KSDeviceListApplicationSwitchResultFailed;
            self->requestHandsets();
        });
}

void KSDLLandingViewModel::requestHandsets() {
    std::weak_ptr<KSDLLandingViewModel> weak = weak_from_this();
    operationToken_ = services->handsetsDiscoverer()->discoverHandsetsWithSuccessHandler(
        [weak](std::vector<KSHandsetInformation> handsets) {
            auto self = weak.lock();
            if (!self) return;
            self->handsets_ = std::move(handsets);
            self->setState(KSDLLandingStateLoaded);
        },
        [weak](KSUILayerError) {
            auto self = weak.lock();
            if (!self) return;
            self->handsets_.reset();
            self->setState(KSDLLandingStateLoaded);
        });
}

}  // namespace kestrune
