#pragma once
// The steps of the booster installation wizard after its root, in order: reception check, window preparation
// (side screen: security information), user attention, positioning (side screen: repositioning information),
// outside positioning, antenna connection (side screens: ports information, security mechanism), indoor
// positioning, switch on (LED behaviour), connection type, then either pairing instructions (Wi-Fi) or direct
// connection warning and cable connection (cable). The two pairing steps run pairing detection and, once the
// booster is found, installation complete. Each follows the step pattern of KSHXWizardStepCoordinator.
#include <memory>

#include "flows/booster/wizard/KSHXPairingDetectionViewCoordinator.h"
#include "flows/booster/wizard/KSHXWizardScreens.h"
#include "flows/booster/wizard/KSHXWizardStepCoordinator.h"
#include "ui/KSAttributedText.h"

namespace kestrune {

class KSHXReceptionCheckViewCoordinator : public KSHXWizardStepCoordinator {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
};

class KSHXWindowPreparationViewCoordinator : public KSHXWizardStepCoordinator,
                                             public KSHXWindowPreparationViewControllerDelegate {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;
    void skyrelSecurityInformationDidPress() override;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
};

class KSHXUserAttentionViewCoordinator : public KSHXWizardStepCoordinator {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
    bool confirmsOverContainer() const override { return true; }
};

class KSHXPositioningViewCoordinator : public KSHXWizardStepCoordinator, public KSHXPositioningViewControllerDelegate {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;
    void skyrelRepositioningDidPress() override;
    /// The repositioning information's title: the text of "boosterRepositioningInfoVCTitle".
    static std::string titleForInfoScreen();
    static KSAttributedText textForInfoScreen();

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
};

class KSHXOutsidePositioningViewCoordinator : public KSHXWizardStepCoordinator {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
    bool confirmsOverContainer() const override { return true; }
};

class KSHXAntennaConnectionViewCoordinator : public KSHXWizardStepCoordinator,
                                             public KSHXAntennaConnectionViewControllerDelegate {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;
    void skyrelPortsDidPress() override;
    void skyrelPortsSecurityDidPress() override;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
};

class KSHXIndoorPositioningViewCoordinator : public KSHXWizardStepCoordinator {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
    bool confirmsOverContainer() const override { return true; }
};

class KSHXSwitchOnViewCoordinator : public KSHXWizardStepCoordinator, public KSHXSwitchOnViewControllerDelegate {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;
    void skyrelSwitchOnLEDBehaviourDidPress() override { runLEDBehaviour(); }

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
};

/// Only its two buttons go on: Ethernet (primary) and Wi-Fi (secondary); there is no Next.
class KSHXConnectionTypeViewCoordinator : public KSHXWizardStepCoordinator,
                                          public KSHXConnectionTypeViewControllerDelegate {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;
    void skyrelConnectionTypeWLANDidPress() override;
    void skyrelConnectionTypeEthernetDidPress() override;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    bool confirmsOverContainer() const override { return true; }
};

class KSHXDirectConnectionWarningViewCoordinator : public KSHXWizardStepCoordinator {
public:
    using KSHXWizardStepCoordinator::KSHXWizardStepCoordinator;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override;
    bool confirmsOverContainer() const override { return true; }
};

/// The two steps whose Next runs pairing detection. Paired starts installation complete; Cancelled shows the
/// step again; TimedOut marks the step as having timed out (the next detection offers Restart on its time-out);
/// RestartInstallation closes the wizard.
class KSHXPairingStepCoordinator : public KSHXWizardStepCoordinator {
public:
    KSHXPairingStepCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                               std::shared_ptr<KSServicesProvider> services, KSHXPairingConnectionType connectionType)
        : KSHXWizardStepCoordinator(std::move(viewPresenter), std::move(services)), connectionType(connectionType) {}

    void wizardNavigationNextDidPress() override;
    void runInstallationCompleteFlow();

    const KSHXPairingConnectionType connectionType;
    bool pairingDidTimeout() const { return pairingDidTimeout_; }

private:
    bool pairingDidTimeout_ = false;
};

class KSHXCableConnectionViewCoordinator : public KSHXPairingStepCoordinator,
                                           public KSHXCableConnectionViewControllerDelegate {
public:
    KSHXCableConnectionViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                       std::shared_ptr<KSServicesProvider> services)
        : KSHXPairingStepCoordinator(std::move(viewPresenter), std::move(services), KSHXPairingConnectionTypeEthernet) {}
    void skyrelCableConnectionLEDBehaviourDidPress() override { runLEDBehaviour(); }

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
};

class KSHXPairingInstructionsViewCoordinator : public KSHXPairingStepCoordinator,
                                               public KSHXPairingInstructionsViewControllerDelegate {
public:
    KSHXPairingInstructionsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                           std::shared_ptr<KSServicesProvider> services)
        : KSHXPairingStepCoordinator(std::move(viewPresenter), std::move(services), KSHXPairingConnectionTypeWLAN) {}
    void skyrelPairingInstructionsLEDBehaviourDidPress() override { runLEDBehaviour(); }

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
};

}  // namespace kestrune
