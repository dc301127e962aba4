#include "flows/booster/KSHXViewControllersFactory.h"

#include <mutex>

#include "flows/booster/KSHXIntroViewController.h"
#include "flows/booster/KSHXLandingErrorViewController.h"
#include "flows/booster/KSHXLandingViewController.h"
#include "flows/booster/wizard/KSHXInstallationCompleteViewController.h"
#include "flows/booster/wizard/KSHXSideScreens.h"
#include "flows/booster/wizard/KSHXWizardScreens.h"
#include "platform/ui/ViewController.h"
#include "support/KSResources.h"

namespace kestrune {

platform::Bundle& KSHXViewControllersFactory::bundle() {
    return KSFrameworkBundle();
}

void KSHXViewControllersFactory::registerSkyrelScreens() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerStatusScreens();

        platform::Storyboard::registerScreen<KSHXIntroViewController>(kStoryboardName, kIntro);
        platform::Storyboard::registerScreen<KSHXLandingViewController>(kStoryboardName, kLanding);
        platform::Storyboard::registerScreen<KSHXLandingErrorViewController>(kStoryboardName, kLandingError);
        platform::Storyboard::registerScreen<KSHXPreparationViewController>(kStoryboardName, kPreparation);
        platform::Storyboard::registerScreen<KSHXReceptionCheckViewController>(kStoryboardName,
                                                                               kReceptionCheck);
        platform::Storyboard::registerScreen<KSHXWindowPreparationViewController>(kStoryboardName,
                                                                                  kWindowPreparation);
        platform::Storyboard::registerScreen<KSHXSecurityInformationViewController>(kStoryboardName,
                                                                                    kSecurityInformation);
        platform::Storyboard::registerScreen<KSHXUserAttentionViewController>(kStoryboardName, kAttention);
        platform::Storyboard::registerScreen<KSHXPositioningViewController>(kStoryboardName, kPositioning);
        platform::Storyboard::registerScreen<KSHXOutsidePositioningViewController>(kStoryboardName,
                                                                                   kOutsidePositioning);
        platform::Storyboard::registerScreen<KSHXAntennaConnectionViewController>(kStoryboardName,
                                                                                  kAntennaConnection);
        platform::Storyboard::registerScreen<KSHXPortsInformationViewController>(kStoryboardName,
                                                                                 kPortsInformation);
        platform::Storyboard::registerScreen<KSHXIndoorPositioningViewController>(kStoryboardName,
                                                                                  kIndoorPositioning);
        platform::Storyboard::registerScreen<KSHXSwitchOnViewController>(kStoryboardName, kSwitchOn);
        platform::Storyboard::registerScreen<KSHXConnectionTypeViewController>(kStoryboardName,
                                                                               kConnectionType);
        platform::Storyboard::registerScreen<KSHXCableConnectionViewController>(kStoryboardName,
                                                                                kCableConnection);
        platform::Storyboard::registerScreen<KSHXInstallationCompleteViewController>(kStoryboardName,
                                                                                     kInstallationComplete);
        platform::Storyboard::registerScreen<KSHXPairingInstructionsViewController>(kStoryboardName,
                                                                                    kPairingInstructions);
        platform::Storyboard::registerScreen<KSHXSecurityMechanismViewController>(kStoryboardName,
                                                                                  kSecurityMechanism);
        platform::Storyboard::registerScreen<KSHXDirectConnectionWarningViewController>(
            kStoryboardName, kDirectConnectionWarning);
    });
}

std::shared_ptr<platform::Storyboard> KSHXViewControllersFactory::storyboard() {
    registerSkyrelScreens();
    return platform::Storyboard::named(kStoryboardName);
}

std::shared_ptr<KSHXIntroViewController> KSHXViewControllersFactory::hxIntroViewController() {
    return platform::Storyboard::instantiate<KSHXIntroViewController>(storyboard(), kIntro);
}

std::shared_ptr<KSHXLandingViewController> KSHXViewControllersFactory::landingViewController() {
    return platform::Storyboard::instantiate<KSHXLandingViewController>(storyboard(), kLanding);
}

std::shared_ptr<KSHXLandingErrorViewController>
KSHXViewControllersFactory::landingScreenErrorViewController() {
    return platform::Storyboard::instantiate<KSHXLandingErrorViewController>(storyboard(), kLandingError);
}

std::shared_ptr<KSHXPreparationViewController> KSHXViewControllersFactory::preparationViewController() {
    return platform::Storyboard::instantiate<KSHXPreparationViewController>(storyboard(), kPreparation);
}

std::shared_ptr<KSHXReceptionCheckViewController> KSHXViewControllersFactory::receptionCheckViewController() {
    return platform::Storyboard::instantiate<KSHXReceptionCheckViewController>(storyboard(), kReceptionCheck);
}

std::shared_ptr<KSHXWindowPreparationViewController>
KSHXViewControllersFactory::windowPreparationViewController() {
    return platform::Storyboard::instantiate<KSHXWindowPreparationViewController>(storyboard(),
                                                                                  kWindowPreparation);
}

std::shared_ptr<KSHXSecurityInformationViewController>
KSHXViewControllersFactory::securityInformationViewController() {
    return platform::Storyboard::instantiate<KSHXSecurityInformationViewController>(storyboard(),
                                                                                    kSecurityInformation);
}

std::shared_ptr<KSHXUserAttentionViewController> KSHXViewControllersFactory::attentionViewController() {
    return platform::Storyboard::instantiate<KSHXUserAttentionViewController>(storyboard(), kAttention);
}

std::shared_ptr<KSHXPositioningViewController> KSHXViewControllersFactory::positioningViewController() {
    return platform::Storyboard::instantiate<KSHXPositioningViewController>(storyboard(), kPositioning);
}

std::shared_ptr<KSHXOutsidePositioningViewController>
KSHXViewControllersFactory::outsidePositioningViewController() {
    return platform::Storyboard::instantiate<KSHXOutsidePositioningViewController>(storyboard(),
                                                                                   kOutsidePositioning);
}

std::shared_ptr<KSHXAntennaConnectionViewController>
KSHXViewControllersFactory::antennaConnectionViewController() {
    return platform::Storyboard::instantiate<KSHXAntennaConnectionViewController>(storyboard(),
                                                                                  kAntennaConnection);
}

std::shared_ptr<KSHXPortsInformationViewController>
KSHXViewControllersFactory::portsInformationViewController() {
    return platform::Storyboard::instantiate<KSHXPortsInformationViewController>(storyboard(),
                                                                                 kPortsInformation);
}

std::shared_ptr<KSHXIndoorPositioningViewController>
KSHXViewControllersFactory::indoorPositioningViewController() {
    return platform::Storyboard::instantiate<KSHXIndoorPositioningViewController>(storyboard(),
                                                                                  kIndoorPositioning);
}

std::shared_ptr<KSHXSwitchOnViewController> KSHXViewControllersFactory::switchOnViewController() {
    return platform::Storyboard::instantiate<KSHXSwitchOnViewController>(storyboard(), kSwitchOn);
}

std::shared_ptr<KSHXConnectionTypeViewController> KSHXViewControllersFactory::connectionTypeViewController() {
    return platform::Storyboard::instantiate<KSHXConnectionTypeViewController>(storyboard(), kConnectionType);
}

std::shared_ptr<KSHXCableConnectionViewController>
KSHXViewControllersFactory::cableConnectionViewController() {
    return platform::Storyboard::instantiate<KSHXCableConnectionViewController>(storyboard(),
                                                                                kCableConnection);
}

std::shared_ptr<KSHXInstallationCompleteViewController>
KSHXViewControllersFactory::installationCompleteViewController() {
    return platform::Storyboard::instantiate<KSHXInstallationCompleteViewController>(storyboard(),
                                                                                     kInstallationComplete);
}

std::shared_ptr<KSHXPairingInstructionsViewController>
KSHXViewControllersFactory::pairingInstructionsViewController() {
    return platform::Storyboard::instantiate<KSHXPairingInstructionsViewController>(storyboard(),
                                                                                    kPairingInstructions);
}

std::shared_ptr<KSHXSecurityMechanismViewController>
KSHXViewControllersFactory::securityMechanismViewController() {
    return platform::Storyboard::instantiate<KSHXSecurityMechanismViewController>(storyboard(),
                                                                                  kSecurityMechanism);
}

std::shared_ptr<KSHXDirectConnectionWarningViewController>
KSHXViewControllersFactory::directConnectionWarningViewController() {
    return platform::Storyboard::instantiate<KSHXDirectConnectionWarningViewController>(
        storyboard(), kDirectConnectionWarning);
}

}  // namespace kestrune
