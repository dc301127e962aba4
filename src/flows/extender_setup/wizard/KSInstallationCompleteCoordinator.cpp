#include "flows/extender_setup/wizard/KSInstallationCompleteCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/rename/KSRenameViewConfigurator.h"
#include "flows/rename/KSRenameViewCoordinator.h"
#include "platform/foundation/URL.h"
#include "support/KSLogger.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSInstallationCompleteCoordinator::start() {
    auto self = std::static_pointer_cast<KSInstallationCompleteCoordinator>(shared_from_this());
    auto model = std::make_shared<KSInstallationCompleteViewModel>(services ? services->session()->pairedBoxRenamingInfo()
                                                                            : nullptr);
    model->delegate = self;
    installationCompleteViewController = KSMZViewControllersFactory::installationCompleteViewController();
    if (!installationCompleteViewController) return;
    installationCompleteViewController->viewModel = model;
    if (preventBackNavigation) preventBackNavigationOn(*installationCompleteViewController);
    showInSwipableContainer(installationCompleteViewController, !preventBackNavigation);
}

void KSInstallationCompleteCoordinator::installationCompleteInfoDidPress() {
    const std::string address = KSMZWizardStepViewController::text("meshelInfoURLString");
    if (!platform::URL::fromString(address)) {
        KSLogDebug("Not a web address: %@", address);
        return;
    }
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    runSideStep(std::make_shared<KSSafariCoordinator>(address, presenter));
}

void KSInstallationCompleteCoordinator::installationCompleteRenameDidPressWithCurrentName(
    const std::string& currentName, const std::string& nodeKey,
    std::function<void(std::optional<std::string>)> completionHandler) {
    auto configurator = KSRenameViewConfigurator::configuratorForMeshelInstallationCompleteFlowWithNodeKey(nodeKey,
                                                                                                          currentName);
    auto rename = std::make_shared<KSRenameViewCoordinator>(viewPresenter, services, configurator);
    auto weak = weakFromThisAs<KSInstallationCompleteCoordinator>();
    std::weak_ptr<KSRenameViewCoordinator> weakRename = rename;
    rename->finishFlow = [weak, weakRename, completionHandler](std::optional<std::string> name) {
        auto self = weak.lock();
        auto rename = weakRename.lock();
        if (self && rename) self->removeChildCoordinator(rename);
        if (completionHandler) completionHandler(std::move(name));
    };
    addChildCoordinator(rename);
    rename->start();
}

}  // namespace kestrune
