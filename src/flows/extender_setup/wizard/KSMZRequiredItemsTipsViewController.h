#pragma once
// The wizard's first screen: what to have at hand (a numbered list of four items). Next ("Next") and Cancel;
// no Back. Analytics state "MeshelInstallation/Preparation".
#include <memory>

#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSMZRequiredItemsTipsViewController : public KSMZWizardStepViewController {
public:
    KSMZRequiredItemsTipsViewController() : KSMZWizardStepViewController("MeshelInstallation/Preparation") {
        setDebugName("KSMZRequiredItemsTipsViewController");
    }

    std::weak_ptr<KSWizardNavigationDelegate> delegate;

    void viewDidLoad() override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;

    std::shared_ptr<platform::Label> mainTitleLabel() const { return mainTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> itemsLabel() const { return itemsLabel_.lock(); }
    std::shared_ptr<platform::Label> subtitleLable() const { return subtitleLable_.lock(); }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::Label> mainTitleLabel_;
    std::weak_ptr<platform::Label> itemsLabel_;
    std::weak_ptr<platform::Label> subtitleLable_;
};

}  // namespace kestrune
