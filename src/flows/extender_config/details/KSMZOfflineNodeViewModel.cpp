#include "flows/extender_config/details/KSMZOfflineNodeViewModel.h"

#include "gateway/KSBind.h"
#include "services/KSMZUnpairRequester.h"
#include "support/KSText.h"

namespace kestrune {

void KSMZOfflineNodeViewModel::setUnpairing(bool unpairing) {
    if (unpairing_ == unpairing) return;
    unpairing_ = unpairing;
    if (!onUnpairingDidChange) return;
    auto callback = onUnpairingDidChange;
    callback();
}

void KSMZOfflineNodeViewModel::unapirDidPress() {
    auto owner = delegate.lock();
    if (!owner || unpairing_) return;  // one unpair at a time: its question is up, or it is on its way
    owner->offlineNodeDetailsStopTopologyUpdates();
    if (!node || !ks_isNotEmpty(node->key())) {
        // No extender to address: nothing goes to the gateway.
        owner->offlineNodeDetailsStartTopologyUpdates();
        return;
    }
    setUnpairing(true);
    // The answer may come after the question's hide, or at the flow's will-end: the unpair it confirms belongs to
    // the flow it was asked in.
    owner->offlineNodeDetailsUnpairConfirmationWithCompletion(
        ks_bindWeak(weak_from_this(), [](KSMZOfflineNodeViewModel& self, bool confirmed) {
            if (confirmed) return self.performUnpairing();
            self.setUnpairing(false);
            if (auto owner = self.delegate.lock()) owner->offlineNodeDetailsStartTopologyUpdates();
        }));
}

void KSMZOfflineNodeViewModel::performUnpairing() {
    if (!services || !node) return;
    const auto key = node->key();
    if (!ks_isNotEmpty(key)) return;
    setUnpairing(true);
    services->unpairRequester()->requestUnpairWithDeviceKey(
        *key, ks_bindWeak(weak_from_this(), [](KSMZOfflineNodeViewModel& self) {
            self.setUnpairing(false);
            if (auto owner = self.delegate.lock()) owner->offlineNodeDetailsIsUnpaired();
        }));
}

}  // namespace kestrune
