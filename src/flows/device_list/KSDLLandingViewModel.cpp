/*
 * Runs the landing's full refresh as a chain. refreshDeviceList switches to loading and, after
 * kDiscoveryDelay, calls requestTopology. From there the chain runs requestUSBDevices,
 * requestApplicationSwitch and requestHandsets in that order, each storing its result before it
 * starts the next. Every handler passes through boundToFlow, and each step's returned operation
 * replaces operationToken_, so cancelRefreshOperation cancels only the step now running. setState
 * forwards only real changes to stateDidChangeHandler.
 */
#include "flows/device_list/KSDLLandingViewModel.h"

#include "platform/foundation/DispatchQueue.h"
#include "services/KSApplicationSwitchRequester.h"
#include "services/KSHandsetsDiscoverer.h"
#include "services/KSTopologyDiscoverer.h"
#include "services/KSUSBDevicesDiscoverer.h"

namespace kestrune {

void KSDLLandingViewModel::setState(KSDLLandingState state) {
    // A second refresh while loading causes no handler call, so the activity screen is not
    // rebuilt.
    if (state == state_) return;
    state_ = state;
    if (stateDidChangeHandler) stateDidChangeHandler(state);
}

void KSDLLandingViewModel::refreshDeviceList() {
    // After endFlow, no refresh starts, whoever asks for it.
    if (flow_->isCancelled()) return;
    if (shouldPreventDeviceListRefresh && shouldPreventDeviceListRefresh()) return;
    // Cancelling can set refreshInterrupted_, so it has to run before the mark is cleared on the
    // next line.
    cancelRefreshOperation();
    refreshInterrupted_ = false;
    setState(KSDLLandingStateLoading);
    // The chain belongs to this model's flow, whoever asks for it: the landing may appear again as another flow's
    // end pops back to it, in that flow's scope.
    platform::DispatchQueue::main()->after(kDiscoveryDelay,
                                           boundToFlow([](KSDLLandingViewModel& self) { self.requestTopology(); }));
}

void KSDLLandingViewModel::cancelRefreshOperation() {
    if (auto token = operationToken_.lock()) {
        // The cancelled step never calls its handlers, so the chain stops here.
        token->cancel();
        // The cancelled step never answers, so the chain cannot reach a list or an error screen on its own.
        if (state_ == KSDLLandingStateLoading) refreshInterrupted_ = true;
    }
    // The token is reset even when it had already expired, so a later cancel finds nothing.
    operationToken_.reset();
}

void KSDLLandingViewModel::endFlow() {
    // The flow token is cancelled first, so a pending wait and any late answer stay silent before
    // the running step is cancelled.
    flow_->cancel();
    cancelRefreshOperation();
}

void KSDLLandingViewModel::processError(KSUILayerError error) {
    // Every error other than not-on-Wi-Fi leads to the no-internet screen.
    setState(error == KSUILayerErrorNotConnectedToWLAN ? KSDLLandingStateErrorNotConnectedToWLAN
                                                       : KSDLLandingStateErrorNoInternet);
}

void KSDLLandingViewModel::requestTopology() {
    // Without services no request is made, and the state stays at loading.
    if (!services) return;
    operationToken_ = services->topologyDiscoverer()->discoverNodesWithSuccessHandler(
        boundToFlow([](KSDLLandingViewModel& self, const std::shared_ptr<KSTopologyOverview>& overview) {
            self.topologyOverview_ = overview;
            self.requestUSBDevices();
        }),
        boundToFlow([](KSDLLandingViewModel& self, KSUILayerError error) { self.processError(error); }));
}

void KSDLLandingViewModel::requestUSBDevices() {
    // services is reached only after requestTopology has checked it.
    auto discoverer = services->usbDevicesDiscoverer();
    // An unsupported step stores nullopt and moves on at once, without a request.
    if (!discoverer->isSupported()) {
        usbDevices_.reset();
        requestApplicationSwitch();
        return;
    }
    operationToken_ = discoverer->discoverUSBDevicesWithSuccessHandler(
        boundToFlow([](KSDLLandingViewModel& self, std::vector<KSUSBDevice> devices) {
            self.usbDevices_ = std::move(devices);
            self.requestApplicationSwitch();
        }),
        boundToFlow([](KSDLLandingViewModel& self, KSUILayerError) {
            // A storage failure does not stop the chain; the list gets nullopt.
            self.usbDevices_.reset();
            self.requestApplicationSwitch();
        }));
}

void KSDLLandingViewModel::requestApplicationSwitch() {
    auto requester = services->applicationSwitchRequester();
    if (!requester->isSupported()) {
        // An unsupported requester gives NotSupported, which differs from both Failed and Off.
        applicationSwitchResult_ = KSDeviceListApplicationSwitchResultNotSupported;
        requestHandsets();
        return;
    }
    operationToken_ = requester->requestApplicationSwitchWithSuccessHandler(
        boundToFlow([](KSDLLandingViewModel& self, KSApplicationSwitchState state) {
            // Every state other than On is stored as Off.
            self.applicationSwitchResult_ = state == KSApplicationSwitchStateOn
                                                ? KSDeviceListApplicationSwitchResultOn
                                                : KSDeviceListApplicationSwitchResultOff;
            self.requestHandsets();
        }),
        boundToFlow([](KSDLLandingViewModel& self, KSUILayerError) {
            self.applicationSwitchResult_ = KSDeviceListApplicationSwitchResultFailed;
            self.requestHandsets();
        }));
}

void KSDLLandingViewModel::requestHandsets() {
    operationToken_ = services->handsetsDiscoverer()->discoverHandsetsWithSuccessHandler(
        boundToFlow([](KSDLLandingViewModel& self, std::vector<KSHandsetInformation> handsets) {
            self.handsets_ = std::move(handsets);
            // Success and failure both end in Loaded; on failure the list gets nullopt handsets.
            self.setState(KSDLLandingStateLoaded);
        }),
        boundToFlow([](KSDLLandingViewModel& self, KSUILayerError) {
            self.handsets_.reset();
            self.setState(KSDLLandingStateLoaded);
        }));
}

}  // namespace kestrune
