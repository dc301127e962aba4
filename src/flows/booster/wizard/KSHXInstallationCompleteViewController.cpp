#include "flows/booster/wizard/KSHXInstallationCompleteViewController.h"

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

}  // namespace kestrune
