#pragma once
// The model of the offline-extender screen: Unpair holds the topology updates, asks for confirmation and, once
// confirmed, unpairs the extender; a refusal releases the updates again. Shown by the extender details flow and
// by the device list's details of an inactive extender, both of which implement the delegate.
//
//   auto model = std::make_shared<KSMZOfflineNodeViewModel>(node, services);
//   model->delegate = coordinator;
//   model->unapirDidPress();      // stop updates, confirm, unpair, then offlineNodeDetailsIsUnpaired
//
// The Unpair button is not live while an unpair is on its way, from the press (its question up or about to be)
// until the question is declined or the unpair has answered.
//
// Traps:
// - The unpair request's outcome is not examined: a failed unpair also ends as unpaired.
// - A node without a key is never sent to the gateway: the press releases the updates and nothing else
//   happens.
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "model/KSTopologyNode.h"

namespace kestrune {

class KSMZOfflineNodeViewModelDelegate {
public:
    virtual ~KSMZOfflineNodeViewModelDelegate() = default;
    /// The unpair request has completed.
    virtual void offlineNodeDetailsIsUnpaired() = 0;
    /// Asks the user; the completion takes true only when the user confirmed.
    virtual void offlineNodeDetailsUnpairConfirmationWithCompletion(std::function<void(bool confirmed)> completion) = 0;
    virtual void offlineNodeDetailsStopTopologyUpdates() = 0;
    virtual void offlineNodeDetailsStartTopologyUpdates() = 0;
};

class KSMZOfflineNodeViewModel : public std::enable_shared_from_this<KSMZOfflineNodeViewModel> {
public:
    KSMZOfflineNodeViewModel(std::shared_ptr<KSTopologyNode> node, std::shared_ptr<KSServicesProvider> services)
        : node(std::move(node)), services(std::move(services)) {}

    /// The Unpair button.
    void unapirDidPress();
    /// Sends the unpair request; its completion tells the delegate the extender is unpaired.
    void performUnpairing();
    /// From the press until the question is declined or the unpair has answered: the Unpair button is not live.
    bool isUnpairing() const { return unpairing_; }

    std::weak_ptr<KSMZOfflineNodeViewModelDelegate> delegate;
    const std::shared_ptr<KSTopologyNode> node;
    const std::shared_ptr<KSServicesProvider> services;
    /// Called when isUnpairing changes (the screen draws its button).
    std::function<void()> onUnpairingDidChange;

private:
    void setUnpairing(bool unpairing);
    bool unpairing_ = false;
};

}  // namespace kestrune
