#include "flows/booster/wizard/KSHXInstallationCompleteViewCoordinator.h"

#include "flows/booster/KSHXViewControllersFactory.h"
#include "flows/booster/wizard/KSHXWizardStepCoordinator.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"

namespace kestrune {

std::shared_ptr<platform::Image> KSHXInstallationCompleteViewModel::headerImage() const {
    switch (mode) {
        case KSHXInstallationCompleteModeWLAN: return KSImage::imageNamed("12_installation_complete_wlan");
        case KSHXInstallationCompleteModeCable: return KSImage::imageNamed("12_installation_complete_cable");
        default: return nullptr;
    }
}

KSHXInstallationCompleteViewController::KSHXInstallationCompleteViewController()
    : KSHXWizardStepViewController(
          "KSHXInstallationCompleteViewController",
          {.analyticsState = "SkyrelInstallation/InstallationComplete",
           .titleKey = "boosterInstallationCompleteVCTitle",
           .hasBack = false,
           .hasCancel = false,
           .labels = {{"titleLabel", Text::Plain, {"boosterInstallationCompleteTitle"}},
                      {"detailsLabel", Text::Plain, {"boosterInstallationCompleteDetails"}},
                      {"warningLabel", Text::Plain, {"boosterInstallationCompleteWarning"}}},
           .buttons = {{"ledBehaviourButton", "boosterInstallationCompleteLEDBehaviourBtnTitle", "LedBehaviour",
                        [](KSHXWizardStepViewController& screen) {
                            if (auto d = screen.delegateAs<KSHXInstallationCompleteViewControllerDelegate>())
                                d->skyrelInstallationCompleteLEDBehaviourDidPress();
                        }}},
           .actions = {{"txtDone", KSContentActionTypePrimary, "Done", [](KSHXWizardStepViewController& screen) {
                            auto d = screen.delegate.lock();
                            if (d && d->respondsToWizardNavigation(KSWizardNavigationCall::Done))
                                d->wizardNavigationDoneDidPress();
                        }}}}) {}

void KSHXInstallationCompleteViewController::loadView() {
    // The header picture above the texts.
    auto image = std::make_shared<platform::ImageView>();
    image->setAccessibilityIdentifier("headerImageView");
    headerImageView_ = image;
    KSHXWizardStepViewController::loadView();
    addSubviewBelow(image, 160);
}

void KSHXInstallationCompleteViewController::viewDidLoad() {
    KSHXWizardStepViewController::viewDidLoad();
    if (auto image = headerImageView()) image->setImage(viewModel ? viewModel->headerImage() : nullptr);
}

void KSHXInstallationCompleteViewCoordinator::start() {
    auto container = KSCommonViewControllersFactory::containerViewController();
    screen_ = KSHXViewControllersFactory::installationCompleteViewController();
    if (!container || !screen_ || !viewPresenter) return;
    container->navigationItem()->setHidesBackButton(true);
    screen_->viewModel = std::make_shared<KSHXInstallationCompleteViewModel>(mode);
    screen_->delegate = std::static_pointer_cast<KSHXInstallationCompleteViewCoordinator>(shared_from_this());
    container->embedContentViewController(screen_);
    viewPresenter->showViewController(container);
}

void KSHXInstallationCompleteViewCoordinator::wizardNavigationDoneDidPress() {
    auto keep = shared_from_this();
    if (finishFlow) {
        auto callback = finishFlow;
        callback(KSMZWizardStepResultCloseWizard);
    }
}

void KSHXInstallationCompleteViewCoordinator::skyrelInstallationCompleteLEDBehaviourDidPress() {
    KSHXRunLEDBehaviour(*this, screen_, KSHXWizardStepCoordinator::kLEDBehaviourState);
}

}  // namespace kestrune
