#pragma once
// The connection test's intro ("MeshelInstallation/ConnectWlan"), a text step of the setup wizard: explains the
// connection test; Start ("Test") calls connectionTestIntroStartDidPress. Back and Cancel.
#include <memory>

#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSConnectionTestIntroViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    virtual void connectionTestIntroStartDidPress() = 0;
};

class KSConnectionTestIntroViewController : public KSMZWizardStepViewController {
public:
    KSConnectionTestIntroViewController() : KSMZWizardStepViewController("MeshelInstallation/ConnectWlan") {
        setDebugName("KSConnectionTestIntroViewController");
    }

    std::weak_ptr<KSConnectionTestIntroViewControllerDelegate> delegate;

    void viewDidLoad() override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
};

}  // namespace kestrune
