#include "flows/extender_config/details/KSMZOfflineNodeViewModel.h"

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
    std::weak_ptr<KSMZOfflineNodeViewModel> weak = weak_from_this();
    owner->offlineNodeDetailsUnpairConfirmationWithCompletion([weak](bool confirmed) {
        auto self = weak.lock();
        if (!self) return;
        if (confirmed) {
            self->performUnpairing();
            return;
        }
        self->setUnpairing(false);
        if (auto owner = self->delegate.lock()) owner->offlineNodeDetailsStartTopologyUpdates();
    });
}

void KSMZOfflineNodeViewModel::performUnpairing() {
    if (!services || !node) return;
    const auto key = node->key();
    if (!ks_isNotEmpty(key)) return;
    setUnpairing(true);
    std::weak_ptr<KSMZOfflineNodeViewModel> weak = weak_from_this();
    services->unpairRequester()->requestUnpairWithDeviceKey(*key, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->setUnpairing(false);
        if (auto owner = self->delegate.lock()) owner->offlineNodeDetailsIsUnpaired();
    });
}

}  // namespace kestrune
