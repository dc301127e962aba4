/*
 * Holds the icon grid's data and runs one type change at a time. Reads go through the icons cache
 * of services. A save runs selectIconAtIndexPath, then saveSelectedIcon, the delegate's activity
 * overlay, KSConfirmedChange, sendType, the node type changer, typeChangeDidEnd, hiding the
 * activity, and finally the report to the delegate. saving_ stays true from the start of a save
 * until the activity is hidden, and while it is set, selection, save and Back are ignored.
 */
#include "flows/change_icon/KSDLChangeIconViewModel.h"

#include "client/KSServicesProvider.h"
#include "gateway/KSBind.h"
#include "services/KSDeviceIconsCache.h"
#include "services/KSNodeTypeChanger.h"

namespace kestrune {

KSDLChangeIconViewModel::KSDLChangeIconViewModel(std::string deviceKey, std::string deviceType,
                                                 std::shared_ptr<KSServicesProvider> services)
    : deviceKey(std::move(deviceKey)), initialDeviceType(std::move(deviceType)), services(std::move(services)) {
    // The starting selection comes from the device's current type.
    selectedIndex = findSelectedIndex();
}

std::shared_ptr<KSDeviceIconsCache> KSDLChangeIconViewModel::iconsCache() const {
    return services ? services->deviceIconsCache() : nullptr;
}

std::int64_t KSDLChangeIconViewModel::numberOfIcons() const {
    auto cache = iconsCache();
    return cache ? static_cast<std::int64_t>(cache->deviceTypes().size()) : 0;
}

// The selection falls back in order: the current type's index, then the default type's, then 0;
// with no cache it is also 0.
std::int64_t KSDLChangeIconViewModel::findSelectedIndex() const {
    auto cache = iconsCache();
    if (!cache) return 0;
    auto index = cache->deviceIndexForDeviceType(initialDeviceType);
    if (index == KSDeviceIconsCache::kNotFound) index = cache->deviceIndexForDeviceType(std::string(kKSDeviceIconDefaultType));
    return index == KSDeviceIconsCache::kNotFound ? 0 : static_cast<std::int64_t>(index);
}

std::shared_ptr<platform::Image> KSDLChangeIconViewModel::iconForIndexPath(const platform::IndexPath& indexPath) const {
    auto cache = iconsCache();
    return cache ? cache->iconForDeviceTypeWithIndex(static_cast<std::uint64_t>(indexPath.item())) : nullptr;
}

std::optional<std::string> KSDLChangeIconViewModel::analyticsIconNameForIndexPath(
    const platform::IndexPath& indexPath) const {
    auto cache = iconsCache();
    return cache ? cache->analyticsDeviceTypeByIndex(static_cast<std::uint64_t>(indexPath.item())) : std::nullopt;
}

void KSDLChangeIconViewModel::selectIconAtIndexPath(const platform::IndexPath& indexPath) {
    if (saving_) return;
    selectedIndex = indexPath.item();
    saveSelectedIcon();
}

void KSDLChangeIconViewModel::saveSelectedIcon() {
    // A second save, for example Try again pressed during a running change, is ignored.
    if (saving_) return;
    auto owner = delegate.lock();
    // Without a delegate nothing is saved and nothing is reported.
    if (!owner) return;
    auto cache = iconsCache();
    const auto key = cache ? cache->deviceTypeByIndex(static_cast<std::uint64_t>(selectedIndex)) : std::nullopt;
    // An index with no key, or the current type again, ends the step at once with no type and
    // nothing sent.
    if (!key || *key == initialDeviceType) {
        owner->changeIconViewModelStateWasChangedWithDeviceType(std::nullopt);
        return;
    }
    // saving_ is set before the activity shows, so taps during its appearance are already blocked.
    saving_ = true;
    std::weak_ptr<KSDLChangeIconViewModel> weakSelf = shared_from_this();
    const std::string type = *key;
    // Chosen: the type leaves once the activity is up, or at once when the flow begins to end first.
    auto change = KSConfirmedChange::make([weakSelf, type] {
        if (auto self = weakSelf.lock()) self->sendType(type);
    });
    // pendingType_ keeps the change alive until sendType runs.
    pendingType_ = change;
    // The activity's completion is what finally sends the type.
    owner->changeIconViewModelShowActivityWithCompletion([change] { change->send(); });
}

void KSDLChangeIconViewModel::sendType(const std::string& type) {
    pendingType_.reset();
    auto changer = services ? services->nodeTypeChanger() : nullptr;
    // With no changer the save still ends through typeChangeDidEnd, so the activity is hidden
    // before the error shows.
    if (!changer) {
        return typeChangeDidEnd(
            [](KSDLChangeIconViewModelDelegate& d) { d.changeIconViewModelShowError(KSUILayerErrorOther); });
    }
    // Sent in the flow that chose it; its answer is heard while the model lives and that flow has not ended (an
    // ending flow waits for it).
    auto changed = ks_bindWeak(weak_from_this(), [type](KSDLChangeIconViewModel& self) {
        self.typeChangeDidEnd(
            [type](KSDLChangeIconViewModelDelegate& d) { d.changeIconViewModelStateWasChangedWithDeviceType(type); });
    });
    auto failed = ks_bindWeak(weak_from_this(), [](KSDLChangeIconViewModel& self, KSUILayerError error) {
        self.typeChangeDidEnd([error](KSDLChangeIconViewModelDelegate& d) { d.changeIconViewModelShowError(error); });
    });
    // Only one of the two callbacks is expected per request; each ends in typeChangeDidEnd.
    changer->changeNodeTypeWithKey(deviceKey, type, changed, failed);
}

void KSDLChangeIconViewModel::typeChangeDidEnd(std::function<void(KSDLChangeIconViewModelDelegate&)> report) {
    auto owner = delegate.lock();
    if (!owner) {
        // With the delegate gone there is no activity to hide, so the save ends silently.
        saving_ = false;
        return;
    }
    owner->changeIconViewModelHideActivityWithCompletion(
        ks_bindWeak(weak_from_this(), [report = std::move(report)](KSDLChangeIconViewModel& self) {
            // saving_ is cleared only after the activity is hidden, so taps during its fade-out
            // are still ignored.
            self.saving_ = false;
            if (auto owner = self.delegate.lock()) report(*owner);
        }));
}

void KSDLChangeIconViewModel::resetSelectedIcon() {
    // The reset goes back to the type the model started with, not to the last tapped icon.
    selectedIndex = findSelectedIndex();
    if (onModelDidChange) {
        // The copy keeps the function alive if the callback replaces onModelDidChange.
        auto callback = onModelDidChange;
        callback();
    }
}

void KSDLChangeIconViewModel::backButtonDidPress() {
    // Back is ignored while a change runs, so the step cannot end mid-save.
    if (saving_) return;
    auto owner = delegate.lock();
    if (owner && owner->respondsToWizardNavigation(KSWizardNavigationCall::Back)) owner->wizardNavigationBackDidPress();
}

}  // namespace kestrune
