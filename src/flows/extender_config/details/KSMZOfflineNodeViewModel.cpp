#include "flows/extender_config/details/KSMZOfflineNodeViewModel.h"

#include "services/KSMZUnpairRequester.h"
#include "support/KSText.h"

namespace kestrune {

void KSMZOfflineNodeViewModel::unapirDidPress() {
    auto owner = delegate.lock();
    if (!owner) return;
    owner->offlineNodeDetailsStopTopologyUpdates();
    if (!node || !ks_isNotEmpty(node->key())) {
        // No extender to address: nothing goes to the gateway.
        owner->offlineNodeDetailsStartTopologyUpdates();
        return;
    }
    std::weak_ptr<KSMZOfflineNodeViewModel> weak = weak_from_this();
    owner->offlineNodeDetailsUnpairConfirmationWithCompletion([weak](bool confirmed) {
        auto self = weak.lock();
        if (!self) return;
        if (confirmed) {
            self->performUnpairing();
        } else if (auto owner = self->delegate.lock()) {
            owner->offlineNodeDetailsStartTopologyUpdates();
        }
    });
}

void KSMZOfflineNodeViewModel::performUnpairing() {
    if (!services || !node) return;
    const auto key = node->key();
    if (!ks_isNotEmpty(key)) return;
    std::weak_ptr<KSMZOfflineNodeViewModel> weak = weak_from_this();
    services->unpairRequester()->requestUnpairWithDeviceKey(*key, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto owner = self->delegate.lock()) owner->offlineNodeDetailsIsUnpaired();
    });
}

}  // namespace kestrune
