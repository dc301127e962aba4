#pragma once
// The error overlay of a failed gateway change inside an edit step (rename, icon change): not-on-Wi-Fi texts
// for error 2, the network request texts otherwise, and three actions in order: Try again, Open settings
// (the overlay stays) and Cancel. Each action reports its word in `analyticsState` before acting.
//
//   auto descriptor = KSEditStepErrorDescriptor::make(error, "DeviceList/DeviceDetails/ChangeName/ConnectionError",
//                                                     [weakModel, name] { ... retry ... }, nullptr);
//
// Also opens the system settings the way the flows' open-settings actions do.
#include <functional>
#include <memory>
#include <string>

#include "gateway/KSRequestResult.h"
#include "ui/KSOverlayViewController.h"

namespace kestrune {

class KSEditStepErrorDescriptor {
public:
    static std::shared_ptr<KSErrorScreenDescriptor> make(KSUILayerError error, const std::string& analyticsState,
                                                         std::function<void()> onRetry,
                                                         std::function<void()> onCancel);
    /// Opens the settings address when the application says it can.
    static void openSystemSettings();
};

}  // namespace kestrune
