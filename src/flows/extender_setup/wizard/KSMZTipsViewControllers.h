#pragma once
// The wizard's tips screens and their view models:
// - KSMZPlacementTipsViewController ("MeshelInstallation/Placement"): where to put the extender; the details
//   text follows the session's usage mode and connection type (KSMZPlacementTipsViewModel), then a bulleted
//   list; Next reports "Continue".
// - KSMZConnectionTipsViewController ("MeshelInstallation/ConnectEthernet"): how to cable it; Next "Continue".
// - KSMZPluginTipsViewController ("MeshelInstallation/SwitchOn"): how to switch it on, by connection type
//   (KSMZPluginTipsViewModel): LED is OK (primary, "LedIsOK", Next) or LED is not OK (secondary, "LedIsNotOK",
//   pluginTipsInformationDidPress).
// Each has Back and Cancel.
#include <cstdint>
#include <memory>
#include <string>

#include "client/KSSession.h"
#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"
#include "platform/ui/Image.h"

namespace kestrune {

class KSMZPlacementTipsViewModel {
public:
    explicit KSMZPlacementTipsViewModel(std::shared_ptr<KSSession> wizardSession)
        : wizardSession(std::move(wizardSession)) {}
    /// The details text for the session's current usage mode and connection type (empty when either is unset).
    std::string placementTips() const;
    std::string tipsForExtendWLANRangeUsage() const;
    std::string tipsForImproveVidoraConnectionMode() const;

    const std::shared_ptr<KSSession> wizardSession;
};

class KSMZPlacementTipsViewController : public KSMZWizardStepViewController {
public:
    KSMZPlacementTipsViewController() : KSMZWizardStepViewController("MeshelInstallation/Placement") {
        setDebugName("KSMZPlacementTipsViewController");
    }

    std::weak_ptr<KSWizardNavigationDelegate> delegate;
    std::shared_ptr<KSMZPlacementTipsViewModel> viewModel;

    void viewDidLoad() override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<platform::Label> listItemsLabel() const { return listItemsLabel_.lock(); }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<platform::Label> listItemsLabel_;
};

class KSMZConnectionTipsViewController : public KSMZWizardStepViewController {
public:
    KSMZConnectionTipsViewController() : KSMZWizardStepViewController("MeshelInstallation/ConnectEthernet") {
        setDebugName("KSMZConnectionTipsViewController");
    }

    std::weak_ptr<KSWizardNavigationDelegate> delegate;

    void viewDidLoad() override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<platform::Label> noteLabel() const { return noteLabel_.lock(); }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<platform::Label> noteLabel_;
};

class KSMZPluginTipsViewModel {
public:
    explicit KSMZPluginTipsViewModel(std::uint64_t connectionType) : connectionType(connectionType) {}
    std::string details() const;
    std::string primaryButtonTitle() const;
    std::string secondaryButtonTitle() const;
    std::shared_ptr<platform::Image> headerImage() const;
    /// The image name of headerImage().
    std::string headerImageName() const;

    const std::uint64_t connectionType;

private:
    bool wireless() const { return connectionType == KSMZConnectionTypeWLAN; }
};

class KSMZPluginTipsViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    virtual bool respondsToPluginTipsInformation() const { return false; }
    virtual void pluginTipsInformationDidPress() {}
};

class KSMZPluginTipsViewController : public KSMZWizardStepViewController {
public:
    KSMZPluginTipsViewController() : KSMZWizardStepViewController("MeshelInstallation/SwitchOn") {
        setDebugName("KSMZPluginTipsViewController");
    }

    std::weak_ptr<KSMZPluginTipsViewControllerDelegate> delegate;
    std::shared_ptr<KSMZPluginTipsViewModel> viewModel;

    void viewDidLoad() override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;

    std::shared_ptr<platform::ImageView> headerImageView() const { return headerImageView_.lock(); }
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::ImageView> headerImageView_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
};

}  // namespace kestrune
