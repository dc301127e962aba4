#include "flows/rename/KSEditStepErrorDescriptor.h"

#include "ui/KSSystem.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

std::shared_ptr<KSErrorScreenDescriptor> KSEditStepErrorDescriptor::make(KSUILayerError error,
                                                                         const std::string& analyticsState,
                                                                         std::function<void()> onRetry,
                                                                         std::function<void()> onCancel) {
    const auto text = [](const char* key) { return KSCommonViewControllersFactory::localizedString(key); };
    const bool notOnWLAN = error == KSUILayerErrorNotConnectedToWLAN;
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(
        text(notOnWLAN ? "txtLblNotConnectedToWLAN" : "txtNetworkRequestErrorTitle"),
        text(notOnWLAN ? "txtNotConnectedToWLAN" : "txtNetworkRequestErrorDetails"));
    auto report = [analyticsState](const char* action) {
        KSAnalytics::sharedInstance()->reportAction(action, analyticsState);
    };
    descriptor->addAction(KSErrorScreenAction::actionWithTitle(text("txtNetworkRequestErrorBtnTryAgain"), 0,
                                                               [report, onRetry] {
                                                                   report("Retry");
                                                                   if (onRetry) onRetry();
                                                               }));
    auto settings = KSErrorScreenAction::actionWithTitle(text("txtNetworkRequestErrorBtnOpenSettings"), 0, [report] {
        report("OpenSystemSettings");
        openSystemSettings();
    });
    settings->hidingPolicy = KSErrorScreenActionHidingPolicyKeepShown;
    descriptor->addAction(settings);
    descriptor->addAction(KSErrorScreenAction::actionWithTitle(text("txtCancel"), 1, [report, onCancel] {
        report("Cancel");
        if (onCancel) onCancel();
    }));
    return descriptor;
}

void KSEditStepErrorDescriptor::openSystemSettings() { KSSystem::openSystemSettings(); }

}  // namespace kestrune
