#pragma once
// The connection quality tips ("MeshelDeviceList/DeviceInformation/ConnectionQuality"), a text screen on the
// setup wizard's step pattern: how to place an extender, opened from the extender details. Back only, no bottom
// action.
#include <memory>

#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSConnectionQualityTipsViewController : public KSMZWizardStepViewController {
public:
    KSConnectionQualityTipsViewController()
        : KSMZWizardStepViewController("MeshelDeviceList/DeviceInformation/ConnectionQuality") {
        setDebugName("KSConnectionQualityTipsViewController");
    }

    std::weak_ptr<KSWizardNavigationDelegate> delegate;

    void viewDidLoad() override;

    std::shared_ptr<platform::Label> generalTitleLabel() const { return generalTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> generalDetailsLabel() const { return generalDetailsLabel_.lock(); }
    std::shared_ptr<platform::Label> recommendationsTitleLabel() const { return recommendationsTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> bulletedListTitleLabel() const { return bulletedListTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> bulletedListLabel() const { return bulletedListLabel_.lock(); }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::Label> generalTitleLabel_;
    std::weak_ptr<platform::Label> generalDetailsLabel_;
    std::weak_ptr<platform::Label> recommendationsTitleLabel_;
    std::weak_ptr<platform::Label> bulletedListTitleLabel_;
    std::weak_ptr<platform::Label> bulletedListLabel_;
};

}  // namespace kestrune
