#pragma once
// The texts of the five tips screens that the Wi-Fi test's suggestions open: check the gateway's status,
// improve the Wi-Fi range, reposition the gateway, reposition the extender, connect the extender by cable.
// Texts with names have them filled in by placeholder substitution; a missing parent counts as the gateway.
//
//   KSWTWLANRangeViewModel range(phone, extender);
//   range.tips();                      // "Your phone is connected to the extender Meshel office ..."
//   range.onActionButtonDidPress = [weakCoordinator](const std::optional<std::string>& url) { ... };
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flows/wifi_test/KSWTDeviceInfo.h"

namespace kestrune {

/// What every tips screen's model has: the back item's title and its callback.
class KSWTTipsViewModel {
public:
    virtual ~KSWTTipsViewModel() = default;
    virtual std::string viewTitle() const = 0;
    std::string backButtonTitle() const;
    std::function<void()> onBackDidPress;
};

class KSWTHarbexStatusViewModel : public KSWTTipsViewModel {
public:
    std::string viewTitle() const override;
    std::string listTitle() const;
    /// Three items; the third for a tablet on a pad, else for a phone.
    std::vector<std::string> listItems() const;
    std::string actionTitle() const;
    std::function<void()> onSettingsDidPress;
};

class KSWTWLANRangeViewModel : public KSWTTipsViewModel {
public:
    KSWTWLANRangeViewModel(std::shared_ptr<KSWTDeviceInfo> deviceInfo, std::shared_ptr<KSWTDeviceInfo> parentInfo)
        : deviceInfo(std::move(deviceInfo)), parentInfo(std::move(parentInfo)) {}

    std::string viewTitle() const override;
    std::string tips() const;
    std::string actionTitle() const;
    /// The address of the extender discovery page (a localized text).
    std::string discoverMeshelURLString() const;
    bool isConnectedToParent() const { return parentInfo != nullptr; }

    const std::shared_ptr<KSWTDeviceInfo> deviceInfo;
    const std::shared_ptr<KSWTDeviceInfo> parentInfo;
    std::function<void(const std::optional<std::string>& urlString)> onActionButtonDidPress;
};

class KSWTHarbexPositioningViewModel : public KSWTTipsViewModel {
public:
    KSWTHarbexPositioningViewModel(std::shared_ptr<KSWTDeviceInfo> deviceInfo, bool connectedToParent)
        : deviceInfo(std::move(deviceInfo)), connectedToParent(connectedToParent) {}

    std::string viewTitle() const override;
    std::string listTitle() const;
    std::vector<std::string> listItems() const;
    std::string footerTitle() const;

    const std::shared_ptr<KSWTDeviceInfo> deviceInfo;
    const bool connectedToParent;
};

class KSWTMeshelPositioningViewModel : public KSWTTipsViewModel {
public:
    KSWTMeshelPositioningViewModel(std::shared_ptr<KSWTDeviceInfo> deviceInfo, std::shared_ptr<KSWTDeviceInfo> parentInfo)
        : deviceInfo(std::move(deviceInfo)), parentInfo(std::move(parentInfo)) {}

    std::string viewTitle() const override;
    std::string listTitle() const;
    std::vector<std::string> listItems() const;
    std::string footerTitle() const;

    const std::shared_ptr<KSWTDeviceInfo> deviceInfo;
    const std::shared_ptr<KSWTDeviceInfo> parentInfo;
};

class KSWTCableConnectionViewModel : public KSWTTipsViewModel {
public:
    KSWTCableConnectionViewModel(std::shared_ptr<KSWTDeviceInfo> deviceInfo, std::shared_ptr<KSWTDeviceInfo> parentInfo)
        : deviceInfo(std::move(deviceInfo)), parentInfo(std::move(parentInfo)) {}

    std::string viewTitle() const override;
    std::string descriptionTitle() const;

    const std::shared_ptr<KSWTDeviceInfo> deviceInfo;
    const std::shared_ptr<KSWTDeviceInfo> parentInfo;
};

}  // namespace kestrune
