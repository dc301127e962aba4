#pragma once
// Static pairing's screen: how to pair the extender with the gateway; go on once its LED is white ("LedIsWhite",
// Next); "What is pairing?" ("WhatIsPairing") opens the information. Back and Cancel. Analytics state
// "MeshelInstallation/Pairing".
#include <memory>

#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSMZPairingViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    virtual void pairingInformationDidPress() = 0;
};

class KSMZPairingViewController : public KSMZWizardStepViewController {
public:
    KSMZPairingViewController() : KSMZWizardStepViewController("MeshelInstallation/Pairing") {
        setDebugName("KSMZPairingViewController");
    }

    std::weak_ptr<KSMZPairingViewControllerDelegate> delegate;

    void viewDidLoad() override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    void onPairingInfoDidPress();

    std::shared_ptr<platform::Button> pairingInfoButton() const { return pairingInfoButton_.lock(); }
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::Button> pairingInfoButton_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
};

}  // namespace kestrune
