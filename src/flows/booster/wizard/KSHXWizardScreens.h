#pragma once
// The step screens of the booster installation wizard, from preparation to pairing instructions, and the
// further delegate protocols of the steps with more than Back, Next and Cancel. Each screen is a
// KSHXWizardStepViewController described by its layout (texts, lists, buttons, analytics state).
//
// The further protocols stand beside KSWizardNavigationDelegate: a step coordinator implements both, and the
// screen finds the further protocol on its delegate (delegateAs<Protocol>()).
#include "flows/booster/wizard/KSHXWizardStepViewController.h"

namespace kestrune {

// --- further delegate protocols ---

class KSHXWindowPreparationViewControllerDelegate {
public:
    virtual ~KSHXWindowPreparationViewControllerDelegate() = default;
    virtual void skyrelSecurityInformationDidPress() = 0;
};

class KSHXPositioningViewControllerDelegate {
public:
    virtual ~KSHXPositioningViewControllerDelegate() = default;
    virtual void skyrelRepositioningDidPress() = 0;
};

class KSHXAntennaConnectionViewControllerDelegate {
public:
    virtual ~KSHXAntennaConnectionViewControllerDelegate() = default;
    virtual void skyrelPortsDidPress() = 0;
    virtual void skyrelPortsSecurityDidPress() = 0;
};

class KSHXSwitchOnViewControllerDelegate {
public:
    virtual ~KSHXSwitchOnViewControllerDelegate() = default;
    virtual void skyrelSwitchOnLEDBehaviourDidPress() = 0;
};

class KSHXConnectionTypeViewControllerDelegate {
public:
    virtual ~KSHXConnectionTypeViewControllerDelegate() = default;
    virtual void skyrelConnectionTypeWLANDidPress() = 0;
    virtual void skyrelConnectionTypeEthernetDidPress() = 0;
};

class KSHXCableConnectionViewControllerDelegate {
public:
    virtual ~KSHXCableConnectionViewControllerDelegate() = default;
    virtual void skyrelCableConnectionLEDBehaviourDidPress() = 0;
};

class KSHXPairingInstructionsViewControllerDelegate {
public:
    virtual ~KSHXPairingInstructionsViewControllerDelegate() = default;
    virtual void skyrelPairingInstructionsLEDBehaviourDidPress() = 0;
};

// --- first half ---

class KSHXPreparationViewController : public KSHXWizardStepViewController {
public:
    KSHXPreparationViewController();
};

class KSHXReceptionCheckViewController : public KSHXWizardStepViewController {
public:
    KSHXReceptionCheckViewController();
};

class KSHXWindowPreparationViewController : public KSHXWizardStepViewController {
public:
    KSHXWindowPreparationViewController();
};

class KSHXUserAttentionViewController : public KSHXWizardStepViewController {
public:
    KSHXUserAttentionViewController();
};

class KSHXPositioningViewController : public KSHXWizardStepViewController {
public:
    KSHXPositioningViewController();
};

class KSHXOutsidePositioningViewController : public KSHXWizardStepViewController {
public:
    KSHXOutsidePositioningViewController();
};

class KSHXAntennaConnectionViewController : public KSHXWizardStepViewController {
public:
    KSHXAntennaConnectionViewController();
};

// --- second half ---

class KSHXIndoorPositioningViewController : public KSHXWizardStepViewController {
public:
    KSHXIndoorPositioningViewController();
};

class KSHXSwitchOnViewController : public KSHXWizardStepViewController {
public:
    KSHXSwitchOnViewController();
};

class KSHXConnectionTypeViewController : public KSHXWizardStepViewController {
public:
    KSHXConnectionTypeViewController();
};

class KSHXDirectConnectionWarningViewController : public KSHXWizardStepViewController {
public:
    KSHXDirectConnectionWarningViewController();
};

class KSHXCableConnectionViewController : public KSHXWizardStepViewController {
public:
    KSHXCableConnectionViewController();
};

class KSHXPairingInstructionsViewController : public KSHXWizardStepViewController {
public:
    KSHXPairingInstructionsViewController();
};

}  // namespace kestrune
