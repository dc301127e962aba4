#pragma once
// The learn-more screen of the connection type choice ("MeshelInstallation/ConnectionType/ConnectionTypeInfo"):
// the connection types. Texts only and a Done item, which reports "Done" and calls wizardNavigationDoneDidPress.
#include <memory>

#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSConnectionTypeInfoViewController : public KSMZWizardStepViewController {
public:
    KSConnectionTypeInfoViewController()
        : KSMZWizardStepViewController("MeshelInstallation/ConnectionType/ConnectionTypeInfo") {
        setDebugName("KSConnectionTypeInfoViewController");
    }

    std::weak_ptr<KSWizardNavigationDelegate> delegate;

    void viewDidLoad() override;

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
