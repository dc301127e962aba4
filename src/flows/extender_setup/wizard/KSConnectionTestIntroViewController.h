#pragma once
// Three text steps that share one pattern:
// - KSConnectionTestIntroViewController ("MeshelInstallation/ConnectWlan"): explains the connection test; Start
//   ("Test") calls connectionTestIntroStartDidPress. Back and Cancel.
// - KSConnectionQualityTipsViewController ("MeshelDeviceList/DeviceInformation/ConnectionQuality"): how to place
//   an extender, opened from the extender details. Back only, no bottom action.
// - KSVidoraConnectionTipsViewController ("MeshelInstallation/ConnectTV"): after pairing for the set-top box use
//   case; Next ("Next"). Back and Cancel (both removed when back navigation is prevented).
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
