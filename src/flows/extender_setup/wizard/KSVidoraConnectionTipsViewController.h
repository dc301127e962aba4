#pragma once
// The set-top box connection tips ("MeshelInstallation/ConnectTV"), a text step of the setup wizard after
// pairing for the set-top box use case: Next ("Next"). Back and Cancel (both removed when back navigation is
// prevented).
#include <memory>

#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSVidoraConnectionTipsViewController : public KSMZWizardStepViewController {
public:
    KSVidoraConnectionTipsViewController() : KSMZWizardStepViewController("MeshelInstallation/ConnectTV") {
        setDebugName("KSVidoraConnectionTipsViewController");
    }

    std::weak_ptr<KSWizardNavigationDelegate> delegate;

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
