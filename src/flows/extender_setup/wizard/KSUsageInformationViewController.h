#pragma once
// The learn-more screen of the use case choice ("MeshelInstallation/UseCase/WhatsTheDifference"): the difference
// between the use cases. Texts only and a Done item, which reports "Done" and calls wizardNavigationDoneDidPress.
#include <memory>

#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSUsageInformationViewController : public KSMZWizardStepViewController {
public:
    KSUsageInformationViewController() : KSMZWizardStepViewController("MeshelInstallation/UseCase/WhatsTheDifference") {
        setDebugName("KSUsageInformationViewController");
    }

    std::weak_ptr<KSWizardNavigationDelegate> delegate;

    void viewDidLoad() override;
    void onDoneButtonDidPress() { onDoneDidPress(); }

    std::shared_ptr<platform::Label> introLabel() const { return introLabel_.lock(); }
    std::shared_ptr<platform::Label> extendRangeTitleLabel() const { return extendRangeTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> extendRangeDescriptionLabel() const { return extendRangeDescriptionLabel_.lock(); }
    std::shared_ptr<platform::Label> improveConnectionTitleLabel() const { return improveConnectionTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> improveConnectionDescriptionLabel() const {
        return improveConnectionDescriptionLabel_.lock();
    }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::Label> introLabel_;
    std::weak_ptr<platform::Label> extendRangeTitleLabel_;
    std::weak_ptr<platform::Label> extendRangeDescriptionLabel_;
    std::weak_ptr<platform::Label> improveConnectionTitleLabel_;
    std::weak_ptr<platform::Label> improveConnectionDescriptionLabel_;
};

}  // namespace kestrune
