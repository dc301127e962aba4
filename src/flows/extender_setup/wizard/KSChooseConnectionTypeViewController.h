#pragma once
// The connection type step's screen: Ethernet (primary, "Ethernet") or Wi-Fi (secondary, "Wlan"), and a
// learn-more button ("ConnectionTypeInfo"). The view model writes the session's connection type before the
// delegate hears of the choice. Analytics state "MeshelInstallation/ConnectionType".
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSChooseConnectionTypeViewModel {
public:
    explicit KSChooseConnectionTypeViewModel(std::shared_ptr<KSServicesProvider> services)
        : services(std::move(services)) {}
    /// Connection type 1.
    void setConnectionTypeEthernet();
    /// Connection type 2.
    void setConnectionTypeWLAN();

    const std::shared_ptr<KSServicesProvider> services;
};

class KSChooseConnectionTypeViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    virtual void chooseConnectionTypeLearnMoreDidPress() = 0;
    virtual void chooseConnectionTypeEthernetDidPress() = 0;
    virtual void chooseConnectionTypeWLANDidPress() = 0;
};

class KSChooseConnectionTypeViewController : public KSMZWizardStepViewController {
public:
    KSChooseConnectionTypeViewController() : KSMZWizardStepViewController("MeshelInstallation/ConnectionType") {
        setDebugName("KSChooseConnectionTypeViewController");
    }

    std::weak_ptr<KSChooseConnectionTypeViewControllerDelegate> delegate;
    std::shared_ptr<KSChooseConnectionTypeViewModel> viewModel;

    void viewDidLoad() override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    void onLearnMoreDidPress();

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<platform::Button> learnMoreButton() const { return learnMoreButton_.lock(); }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<platform::Button> learnMoreButton_;
};

}  // namespace kestrune
