#pragma once
// The side screens that wizard steps open modally over their own screen: security information (window
// preparation), ports information and security mechanism (antenna connection). Each ends with its Done item;
// the repositioning information of the positioning step is the common information screen.
//
//   auto side = std::make_shared<KSHXPortsInformationViewCoordinator>(modalPresenterOverStepScreen);
//   side->finishFlow = [weakStep, weakSide] { ... remove the child ... };
//   addChildCoordinator(side); side->start();
#include <functional>
#include <memory>

#include "flows/booster/wizard/KSHXWizardStepViewController.h"
#include "platform/ui/Control.h"
#include "ui/KSAttributedText.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSHXSecurityInformationViewController : public KSHXWizardStepViewController {
public:
    KSHXSecurityInformationViewController();
};

class KSHXPortsInformationViewController : public KSHXWizardStepViewController {
public:
    KSHXPortsInformationViewController();
};

/// Plugging (segment 0) or unplugging (segment 1) the antenna cable's security mechanism: a description and
/// a picture for the chosen segment.
class KSHXSecurityMechanismViewController : public KSHXWizardStepViewController {
public:
    KSHXSecurityMechanismViewController();

    void loadView() override;
    void viewDidLoad() override;
    void onValueDidChange();
    void updateInformationForCurrentSegmentIndex();

    std::shared_ptr<platform::SegmentedControl> segmentedControl() const { return segmentedControl_.lock(); }
    std::shared_ptr<platform::ImageView> headerImageView() const { return headerImageView_.lock(); }
    std::shared_ptr<platform::Label> descriptionLabel() const { return descriptionLabel_.lock(); }

private:
    std::weak_ptr<platform::SegmentedControl> segmentedControl_;
    std::weak_ptr<platform::ImageView> headerImageView_;
    std::weak_ptr<platform::Label> descriptionLabel_;
};

/// Shows one side screen through a modal presenter; Done hides it and then calls finishFlow.
class KSHXSideScreenCoordinator : public KSBaseCoordinator, public KSWizardNavigationDelegate {
public:
    explicit KSHXSideScreenCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter)
        : viewPresenter(std::move(viewPresenter)) {}

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Done;
    }
    void wizardNavigationDoneDidPress() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    /// Required; set by the opening step before start.
    std::function<void()> finishFlow;
    std::shared_ptr<KSHXWizardStepViewController> screen() const { return screen_; }

protected:
    virtual std::shared_ptr<KSHXWizardStepViewController> makeScreen() = 0;
    /// The security information sits in a swipable container (without a swipe-back callback); the others in
    /// the plain container.
    virtual bool usesSwipableContainer() const { return false; }

private:
    std::shared_ptr<KSHXWizardStepViewController> screen_;
};

class KSHXSecurityInformationViewCoordinator : public KSHXSideScreenCoordinator {
public:
    using KSHXSideScreenCoordinator::KSHXSideScreenCoordinator;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
    bool usesSwipableContainer() const override { return true; }
};

class KSHXPortsInformationViewCoordinator : public KSHXSideScreenCoordinator {
public:
    using KSHXSideScreenCoordinator::KSHXSideScreenCoordinator;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
};

class KSHXSecurityMechanismViewCoordinator : public KSHXSideScreenCoordinator {
public:
    using KSHXSideScreenCoordinator::KSHXSideScreenCoordinator;

protected:
    std::shared_ptr<KSHXWizardStepViewController> makeScreen() override;
};

/// The repositioning information's text: the heading "boosterRepositioningInfoTitle" and two line breaks,
/// then the numbered list of its three details, in the brand font's semi-light face at 18 pt.
KSAttributedText KSHXRepositioningInformationText();

}  // namespace kestrune
