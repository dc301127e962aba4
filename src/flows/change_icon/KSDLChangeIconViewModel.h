#pragma once
// The model of the icon grid: every device-type key of the icons cache, the current one selected; choosing
// another stores it on the gateway under an activity overlay (shown by its delegate, the coordinator).
//
//   auto model = std::make_shared<KSDLChangeIconViewModel>(nodeKey, "laptop", services);
//   model->delegate = coordinator;                       // held weakly
//   model->selectIconAtIndexPath({0, 5});                // activity, type change, hide, then state changed
//
// Traps:
// - While one change runs a second selection is ignored: the grid takes no second tap.
// - A chosen icon is sent once the activity is up, or at once when its flow begins to end first
//   (KSConfirmedChange): the flow's end never drops it. Its answer reaches the delegate while the model lives and
//   that flow has not ended.
// - A current key the cache does not know selects "computer"; the lookup ignores case.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/KSConfirmedChange.h"
#include "gateway/KSRequestResult.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSServicesProvider;
class KSDeviceIconsCache;

class KSDLChangeIconViewModelDelegate : public KSWizardNavigationDelegate {
public:
    virtual void changeIconViewModelStateWasChangedWithDeviceType(std::optional<std::string> deviceType) = 0;
    virtual void changeIconViewModelShowActivityWithCompletion(std::function<void()> completion) = 0;
    virtual void changeIconViewModelHideActivityWithCompletion(std::function<void()> completion) = 0;
    virtual void changeIconViewModelShowError(KSUILayerError error) = 0;
};

class KSDLChangeIconViewModel : public std::enable_shared_from_this<KSDLChangeIconViewModel> {
public:
    KSDLChangeIconViewModel(std::string deviceKey, std::string deviceType, std::shared_ptr<KSServicesProvider> services);

    std::shared_ptr<KSDeviceIconsCache> iconsCache() const;
    std::int64_t numberOfIcons() const;
    std::shared_ptr<platform::Image> iconForIndexPath(const platform::IndexPath& indexPath) const;
    std::optional<std::string> analyticsIconNameForIndexPath(const platform::IndexPath& indexPath) const;
    void selectIconAtIndexPath(const platform::IndexPath& indexPath);
    void saveSelectedIcon();
    void resetSelectedIcon();
    void backButtonDidPress();
    bool isSaving() const { return saving_; }

    std::weak_ptr<KSDLChangeIconViewModelDelegate> delegate;
    std::int64_t selectedIndex = 0;
    std::function<void()> onModelDidChange;
    const std::string deviceKey;
    const std::string initialDeviceType;
    const std::shared_ptr<KSServicesProvider> services;

private:
    std::int64_t findSelectedIndex() const;
    void sendType(const std::string& type);
    /// The change has answered: the activity goes, then `report` tells the delegate.
    void typeChangeDidEnd(std::function<void(KSDLChangeIconViewModelDelegate&)> report);
    bool saving_ = false;
    std::shared_ptr<KSConfirmedChange> pendingType_;  // the icon chosen and not sent yet
};

}  // namespace kestrune
