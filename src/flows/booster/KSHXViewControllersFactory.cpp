#include "flows/booster/KSHXViewControllersFactory.h"

#include <mutex>

#include "flows/booster/KSHXIntroViewController.h"
#include "flows/booster/KSHXLandingErrorViewController.h"
#include "flows/booster/KSHXLandingViewController.h"
#include "flows/booster/wizard/KSHXInstallationCompleteViewCoordinator.h"
#include "flows/booster/wizard/KSHXSideScreens.h"
#include "flows/booster/wizard/KSHXWizardScreens.h"
#include "platform/ui/ViewController.h"

namespace kestrune {

platform::Bundle& KSHXViewControllersFactory::bundle() { return platform::Bundle::framework(); }

namespace {

template <typename T>
void registerScreen(const char* identifier) {
    platform::Storyboard::registerMaker(KSHXViewControllersFactory::kStoryboardName, identifier,
                                        [] { return std::make_shared<T>(); });
}

template <typename T>
std::shared_ptr<T> instantiate(const char* identifier) {
    auto storyboard = KSHXViewControllersFactory::storyboard();
    return storyboard ? std::dynamic_pointer_cast<T>(storyboard->instantiateViewController(identifier)) : nullptr;
}

}  // namespace

void KSHXViewControllersFactory::registerSkyrelScreens() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerStatusScreens();

        registerScreen<KSHXIntroViewController>(kIntro);
        registerScreen<KSHXLandingViewController>(kLanding);
        registerScreen<KSHXLandingErrorViewController>(kLandingError);
        registerScreen<KSHXPreparationViewController>(kPreparation);
        registerScreen<KSHXReceptionCheckViewController>(kReceptionCheck);
        registerScreen<KSHXWindowPreparationViewController>(kWindowPreparation);
        registerScreen<KSHXSecurityInformationViewController>(kSecurityInformation);
        registerScreen<KSHXUserAttentionViewController>(kAttention);
        registerScreen<KSHXPositioningViewController>(kPositioning);
        registerScreen<KSHXOutsidePositioningViewController>(kOutsidePositioning);
        registerScreen<KSHXAntennaConnectionViewController>(kAntennaConnection);
        registerScreen<KSHXPortsInformationViewController>(kPortsInformation);
        registerScreen<KSHXIndoorPositioningViewController>(kIndoorPositioning);
        registerScreen<KSHXSwitchOnViewController>(kSwitchOn);
        registerScreen<KSHXConnectionTypeViewController>(kConnectionType);
        registerScreen<KSHXCableConnectionViewController>(kCableConnection);
        registerScreen<KSHXInstallationCompleteViewController>(kInstallationComplete);
        registerScreen<KSHXPairingInstructionsViewController>(kPairingInstructions);
        registerScreen<KSHXSecurityMechanismViewController>(kSecurityMechanism);
        registerScreen<KSHXDirectConnectionWarningViewController>(kDirectConnectionWarning);
    });
}

std::shared_ptr<platform::Storyboard> KSHXViewControllersFactory::storyboard() {
    registerSkyrelScreens();
    return platform::Storyboard::named(kStoryboardName);
}

std::shared_ptr<KSHXIntroViewController> KSHXViewControllersFactory::hxIntroViewController() {
    return instantiate<KSHXIntroViewController>(kIntro);
}

std::shared_ptr<KSHXLandingViewController> KSHXViewControllersFactory::landingViewController() {
    return instantiate<KSHXLandingViewController>(kLanding);
}

std::shared_ptr<KSHXLandingErrorViewController> KSHXViewControllersFactory::landingScreenErrorViewController() {
    return instantiate<KSHXLandingErrorViewController>(kLandingError);
}

std::shared_ptr<KSHXPreparationViewController> KSHXViewControllersFactory::preparationViewController() {
    return instantiate<KSHXPreparationViewController>(kPreparation);
}

std::shared_ptr<KSHXReceptionCheckViewController> KSHXViewControllersFactory::receptionCheckViewController() {
    return instantiate<KSHXReceptionCheckViewController>(kReceptionCheck);
}

std::shared_ptr<KSHXWindowPreparationViewController> KSHXViewControllersFactory::windowPreparationViewController() {
    return instantiate<KSHXWindowPreparationViewController>(kWindowPreparation);
}

std::shared_ptr<KSHXSecurityInformationViewController> KSHXViewControllersFactory::securityInformationViewController() {
    return instantiate<KSHXSecurityInformationViewController>(kSecurityInformation);
}

std::shared_ptr<KSHXUserAttentionViewController> KSHXViewControllersFactory::attentionViewController() {
    return instantiate<KSHXUserAttentionViewController>(kAttention);
}

std::shared_ptr<KSHXPositioningViewController> KSHXViewControllersFactory::positioningViewController() {
    return instantiate<KSHXPositioningViewController>(kPositioning);
}

std::shared_ptr<KSHXOutsidePositioningViewController> KSHXViewControllersFactory::outsidePositioningViewController() {
    return instantiate<KSHXOutsidePositioningViewController>(kOutsidePositioning);
}

std::shared_ptr<KSHXAntennaConnectionViewController> KSHXViewControllersFactory::antennaConnectionViewController() {
    return instantiate<KSHXAntennaConnectionViewController>(kAntennaConnection);
}

std::shared_ptr<KSHXPortsInformationViewController> KSHXViewControllersFactory::portsInformationViewController() {
    return instantiate<KSHXPortsInformationViewController>(kPortsInformation);
}

std::shared_ptr<KSHXIndoorPositioningViewController> KSHXViewControllersFactory::indoorPositioningViewController() {
    return instantiate<KSHXIndoorPositioningViewController>(kIndoorPositioning);
}

std::shared_ptr<KSHXSwitchOnViewController> KSHXViewControllersFactory::switchOnViewController() {
    return instantiate<KSHXSwitchOnViewController>(kSwitchOn);
}

std::shared_ptr<KSHXConnectionTypeViewController> KSHXViewControllersFactory::connectionTypeViewController() {
    return instantiate<KSHXConnectionTypeViewController>(kConnectionType);
}

std::shared_ptr<KSHXCableConnectionViewController> KSHXViewControllersFactory::cableConnectionViewController() {
    return instantiate<KSHXCableConnectionViewController>(kCableConnection);
}

std::shared_ptr<KSHXInstallationCompleteViewController> KSHXViewControllersFactory::installationCompleteViewController() {
    return instantiate<KSHXInstallationCompleteViewController>(kInstallationComplete);
}

std::shared_ptr<KSHXPairingInstructionsViewController> KSHXViewControllersFactory::pairingInstructionsViewController() {
    return instantiate<KSHXPairingInstructionsViewController>(kPairingInstructions);
}

std::shared_ptr<KSHXSecurityMechanismViewController> KSHXViewControllersFactory::securityMechanismViewController() {
    return instantiate<KSHXSecurityMechanismViewController>(kSecurityMechanism);
}

std::shared_ptr<KSHXDirectConnectionWarningViewController> KSHXViewControllersFactory::directConnectionWarningViewController() {
    return instantiate<KSHXDirectConnectionWarningViewController>(kDirectConnectionWarning);
}

}  // namespace kestrune
