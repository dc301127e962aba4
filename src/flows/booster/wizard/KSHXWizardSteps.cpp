#include "flows/booster/wizard/KSHXWizardSteps.h"

#include "flows/booster/KSHXViewControllersFactory.h"
#include "flows/booster/wizard/KSHXInstallationCompleteViewCoordinator.h"
#include "flows/booster/wizard/KSHXSideScreens.h"
#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSInformationViewController.h"

namespace kestrune {
namespace {

template <typename Step>
std::shared_ptr<KSHXWizardStepCoordinator> next(const std::shared_ptr<KSViewPresenterProtocol>& presenter,
                                                const std::shared_ptr<KSServicesProvider>& services) {
    return std::make_shared<Step>(presenter, services);
}

// Runs a side screen coordinator with a finishFlow without argument.
template <typename Side>
std::function<void(std::function<void()>)> setFinish(const std::shared_ptr<Side>& side) {
    std::weak_ptr<Side> weak = side;
    return [weak](std::function<void()> finish) {
        if (auto s = weak.lock()) s->finishFlow = std::move(finish);
    };
}

}  // namespace

// --- reception check ---

std::shared_ptr<KSHXWizardStepViewController> KSHXReceptionCheckViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::receptionCheckViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXReceptionCheckViewCoordinator::makeNextStep() {
    return next<KSHXWindowPreparationViewCoordinator>(viewPresenter, services);
}

// --- window preparation ---

std::shared_ptr<KSHXWizardStepViewController> KSHXWindowPreparationViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::windowPreparationViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXWindowPreparationViewCoordinator::makeNextStep() {
    return next<KSHXUserAttentionViewCoordinator>(viewPresenter, services);
}
void KSHXWindowPreparationViewCoordinator::skyrelSecurityInformationDidPress() {
    auto side = std::make_shared<KSHXSecurityInformationViewCoordinator>(modalPresenterOverContent());
    runChild(side, setFinish(side));
}

// --- user attention ---

std::shared_ptr<KSHXWizardStepViewController> KSHXUserAttentionViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::attentionViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXUserAttentionViewCoordinator::makeNextStep() {
    return next<KSHXPositioningViewCoordinator>(viewPresenter, services);
}

// --- positioning ---

std::shared_ptr<KSHXWizardStepViewController> KSHXPositioningViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::positioningViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXPositioningViewCoordinator::makeNextStep() {
    return next<KSHXOutsidePositioningViewCoordinator>(viewPresenter, services);
}
std::string KSHXPositioningViewCoordinator::titleForInfoScreen() {
    return KSCommonViewControllersFactory::localizedString("boosterRepositioningInfoVCTitle");
}
KSAttributedText KSHXPositioningViewCoordinator::textForInfoScreen() { return KSHXRepositioningInformationText(); }
void KSHXPositioningViewCoordinator::skyrelRepositioningDidPress() {
    auto info = std::make_shared<KSInformationViewCoordinator>(modalPresenterOverContent(), titleForInfoScreen(),
                                                               textForInfoScreen(), std::nullopt,
                                                               std::string("SkyrelInstallation/Positioning/Repositioning"));
    runChild(info, setFinish(info));
}

// --- outside positioning ---

std::shared_ptr<KSHXWizardStepViewController> KSHXOutsidePositioningViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::outsidePositioningViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXOutsidePositioningViewCoordinator::makeNextStep() {
    return next<KSHXAntennaConnectionViewCoordinator>(viewPresenter, services);
}

// --- antenna connection ---

std::shared_ptr<KSHXWizardStepViewController> KSHXAntennaConnectionViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::antennaConnectionViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXAntennaConnectionViewCoordinator::makeNextStep() {
    return next<KSHXIndoorPositioningViewCoordinator>(viewPresenter, services);
}
void KSHXAntennaConnectionViewCoordinator::skyrelPortsDidPress() {
    auto side = std::make_shared<KSHXPortsInformationViewCoordinator>(modalPresenterOverContent());
    runChild(side, setFinish(side));
}
void KSHXAntennaConnectionViewCoordinator::skyrelPortsSecurityDidPress() {
    auto side = std::make_shared<KSHXSecurityMechanismViewCoordinator>(modalPresenterOverContent());
    runChild(side, setFinish(side));
}

// --- indoor positioning, switch on ---

std::shared_ptr<KSHXWizardStepViewController> KSHXIndoorPositioningViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::indoorPositioningViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXIndoorPositioningViewCoordinator::makeNextStep() {
    return next<KSHXSwitchOnViewCoordinator>(viewPresenter, services);
}

std::shared_ptr<KSHXWizardStepViewController> KSHXSwitchOnViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::switchOnViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXSwitchOnViewCoordinator::makeNextStep() {
    return next<KSHXConnectionTypeViewCoordinator>(viewPresenter, services);
}

// --- connection type ---

std::shared_ptr<KSHXWizardStepViewController> KSHXConnectionTypeViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::connectionTypeViewController();
}
void KSHXConnectionTypeViewCoordinator::skyrelConnectionTypeEthernetDidPress() {
    runStep(next<KSHXDirectConnectionWarningViewCoordinator>(viewPresenter, services));
}
void KSHXConnectionTypeViewCoordinator::skyrelConnectionTypeWLANDidPress() {
    runStep(next<KSHXPairingInstructionsViewCoordinator>(viewPresenter, services));
}

// --- direct connection warning ---

std::shared_ptr<KSHXWizardStepViewController> KSHXDirectConnectionWarningViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::directConnectionWarningViewController();
}
std::shared_ptr<KSHXWizardStepCoordinator> KSHXDirectConnectionWarningViewCoordinator::makeNextStep() {
    return next<KSHXCableConnectionViewCoordinator>(viewPresenter, services);
}

// --- the pairing steps ---

std::shared_ptr<KSHXWizardStepViewController> KSHXCableConnectionViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::cableConnectionViewController();
}

std::shared_ptr<KSHXWizardStepViewController> KSHXPairingInstructionsViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::pairingInstructionsViewController();
}

void KSHXPairingStepCoordinator::wizardNavigationNextDidPress() {
    auto detection = std::make_shared<KSHXPairingDetectionViewCoordinator>(modalPresenterOverContent(), connectionType,
                                                                           pairingDidTimeout_, services);
    auto weak = weakFromThisAs<KSHXPairingStepCoordinator>();
    std::weak_ptr<KSHXPairingDetectionViewCoordinator> weakDetection = detection;
    detection->finishFlow = [weak, weakDetection](std::uint64_t result) {
        auto self = weak.lock();
        auto detection = weakDetection.lock();
        if (!self || !detection) return;
        self->removeChildCoordinator(detection);
        switch (result) {
            case KSHXPairingDetectionResultPaired:
                self->runInstallationCompleteFlow();
                break;
            case KSHXPairingDetectionResultTimedOut:
                self->pairingDidTimeout_ = true;
                break;
            case KSHXPairingDetectionResultRestartInstallation:
                self->finish(KSMZWizardStepResultCloseWizard);
                break;
            default:  // Cancelled: the step's screen is shown again
                break;
        }
    };
    addChildCoordinator(detection);
    detection->start();
}

void KSHXPairingStepCoordinator::runInstallationCompleteFlow() {
    auto complete = std::make_shared<KSHXInstallationCompleteViewCoordinator>(
        viewPresenter, services,
        connectionType == KSHXPairingConnectionTypeWLAN ? KSHXInstallationCompleteModeWLAN
                                                        : KSHXInstallationCompleteModeCable);
    auto weak = weakFromThisAs<KSHXPairingStepCoordinator>();
    std::weak_ptr<KSHXInstallationCompleteViewCoordinator> weakComplete = complete;
    complete->finishFlow = [weak, weakComplete](std::uint64_t result) {
        auto self = weak.lock();
        auto complete = weakComplete.lock();
        if (!self || !complete) return;
        self->removeChildCoordinator(complete);
        if (result == KSMZWizardStepResultCloseWizard) self->finish(KSMZWizardStepResultCloseWizard);
    };
    addChildCoordinator(complete);
    complete->start();
}

}  // namespace kestrune
