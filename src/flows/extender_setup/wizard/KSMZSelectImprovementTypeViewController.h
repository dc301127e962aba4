#pragma once
// The use case step's screen: extend the Wi-Fi range ("ExtendWlan") or improve the set-top box connection
// ("PairTV"), both primary; a learn-more button ("WhatsTheDifference"). The view model writes the session's
// usage mode before the delegate hears of the choice. Analytics state "MeshelInstallation/UseCase".
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

namespace kestrune {

class KSMZSelectImprovementTypeViewModel {
public:
    explicit KSMZSelectImprovementTypeViewModel(std::shared_ptr<KSServicesProvider> services)
        : services(std::move(services)) {}
    /// Usage mode 1.
    void setImporvementTypeExtendRange();
    /// Usage mode 2.
    void setImporvementTypeImproveConnection();

    const std::shared_ptr<KSServicesProvider> services;
};

class KSMZSelectImprovementTypeViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    virtual void mzSelectImprovementTypeLearnMoreDidPress() = 0;
    virtual void mzSelectImprovementTypeExtendRangeDidPress() = 0;
    virtual void mzSelectImprovementTypeImproveConnectionDidPress() = 0;
};

class KSMZSelectImprovementTypeViewController : public KSMZWizardStepViewController {
public:
    KSMZSelectImprovementTypeViewController() : KSMZWizardStepViewController("MeshelInstallation/UseCase") {
        setDebugName("KSMZSelectImprovementTypeViewController");
    }

    std::weak_ptr<KSMZSelectImprovementTypeViewControllerDelegate> delegate;
    std::shared_ptr<KSMZSelectImprovementTypeViewModel> viewModel;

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
