/*
 * Implements the rename model: rule checks pass the typed text and the starting name to the
 * configured rules, falling back to the common rules when none are set. changeNameTo marks a
 * change in progress, asks the delegate for the activity, waits kRenameDelay, then sends the name
 * through the node renamer. renameDidEnd hides the activity and only then reports success or an
 * error. changeInProgress_ is cleared only after the activity is hidden, or at once when no
 * delegate remains.
 */
#include "flows/rename/KSRenameViewModel.h"

#include "client/KSServicesProvider.h"
#include "gateway/KSBind.h"
#include "platform/foundation/DispatchQueue.h"
#include "services/KSNodeRenamer.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

KSRenameCheckResult KSRenameViewModel::checkRulesForName(const std::string& newName) const {
    if (!renameLogic) return KSRenameLogicProtocol::checkCommonRules(newName, name);
    return renameLogic->checkRulesForName(newName, name);
}

std::optional<std::string> KSRenameViewModel::warningTextForCheckResult(KSRenameCheckResult result) {
    // Only too long and invalid characters have warning text. For example, Empty and Unchanged
    // give nullopt.
    if (result == KSRenameCheckResultTooLong) {
        return KSCommonViewControllersFactory::localizedString("deviceDetailsRenameTooLong");
    }
    if (result == KSRenameCheckResultInvalidCharacters) {
        return KSCommonViewControllersFactory::localizedString("deviceDetailsRenameInvalidName");
    }
    return std::nullopt;
}

std::string KSRenameViewModel::viewControllerTitle() const {
    return KSCommonViewControllersFactory::localizedString("topologyNodeRenameVCTitle");
}
std::string KSRenameViewModel::doneTitle() const { return KSCommonViewControllersFactory::localizedString("txtDone"); }
std::string KSRenameViewModel::cancelTitle() const {
    return KSCommonViewControllersFactory::localizedString("txtCancel");
}

void KSRenameViewModel::changeNameTo(const std::string& newName) {
    auto owner = delegate.lock();
    // With no delegate, or with a change already running, the call is dropped, so nothing is sent
    // without an activity shown for it.
    if (!owner || changeInProgress_) return;
    changeInProgress_ = true;
    std::weak_ptr<KSRenameViewModel> weakSelf = shared_from_this();
    // Confirmed: the name leaves after the activity and the wait, or at once when the flow begins to end first.
    auto change = KSConfirmedChange::make([weakSelf, newName] {
        if (auto self = weakSelf.lock()) self->sendRename(newName);
    });
    pendingName_ = change;
    // The completion holds the model strongly, so the model lives through the overlay and the 1.0
    // s wait even if the screen lets it go. The change then calls sendRename through its weak
    // pointer.
    owner->renameTableViewModelShowActivityWithCompletion([self = shared_from_this(), change] {
        // The delayed dispatch keeps the model alive until it runs.
        platform::DispatchQueue::main()->after(kRenameDelay, [self, change] { change->send(); });
    });
}

void KSRenameViewModel::sendRename(const std::string& newName) {
    // Cleared first, because once sending starts no confirmed name is left pending.
    pendingName_.reset();
    auto renamer = services ? services->nodeRenamer() : nullptr;
    // Without services or a renamer no request is made. The step takes the same path as a failed
    // request, with KSUILayerErrorOther and the name kept for a retry.
    if (!renamer) {
        return renameDidEnd(
            [newName](KSRenameViewModelDelegate& d) { d.renameTableViewModelShowError(KSUILayerErrorOther, newName); });
    }
    // Sent in the flow that confirmed it; its answer is heard while the model lives and that flow has not ended
    // (an ending flow waits for it).
    auto renamed = ks_bindWeak(weak_from_this(), [newName](KSRenameViewModel& self) {
        self.renameDidEnd(
            [newName](KSRenameViewModelDelegate& d) { d.renameTableViewModelDidUpdateWithName(newName); });
    });
    auto failed = ks_bindWeak(weak_from_this(), [newName](KSRenameViewModel& self, KSUILayerError error) {
        self.renameDidEnd(
            [error, newName](KSRenameViewModelDelegate& d) { d.renameTableViewModelShowError(error, newName); });
    });
    renamer->renameNodeWithKey(nodeKey, newName, renamed, failed);
}

void KSRenameViewModel::renameDidEnd(std::function<void(KSRenameViewModelDelegate&)> report) {
    auto owner = delegate.lock();
    // With no delegate left there is no overlay to hide and no one to report to, so the flag is
    // cleared directly.
    if (!owner) {
        changeInProgress_ = false;
        return;
    }
    owner->renameTableViewModelHideActivityWithCompletion(
        ks_bindWeak(weak_from_this(), [report = std::move(report)](KSRenameViewModel& self) {
            self.changeInProgress_ = false;
            if (auto owner = self.delegate.lock()) report(*owner);
        }));
}

void KSRenameViewModel::cancelDidPress() {
    auto owner = delegate.lock();
    // Only a delegate that answers for the Cancel call receives it. The rename coordinator does,
    // and it then hides the screen and ends with nullopt.
    if (owner && owner->respondsToWizardNavigation(KSWizardNavigationCall::Cancel)) {
        owner->wizardNavigationCancelDidPress();
    }
}

}  // namespace kestrune
