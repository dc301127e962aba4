#pragma once
// The screen of the booster installation wizard's last step: a header picture for how the booster was joined
// (its small model: the mode), the LED behaviour explanation with its button, and Done. No Back item and no
// Cancel item.
//
//   auto screen = KSHXViewControllersFactory::installationCompleteViewController();
//   screen->viewModel = std::make_shared<KSHXInstallationCompleteViewModel>(KSHXInstallationCompleteModeWLAN);
//   screen->delegate = step;   // Done and the LED behaviour button
#include <cstdint>
#include <memory>

#include "flows/booster/wizard/KSHXWizardStepViewController.h"
#include "platform/ui/Image.h"

namespace kestrune {

/// How the booster was joined; not the coding of KSHXPairingConnectionType.
enum KSHXInstallationCompleteMode : std::uint64_t {
    KSHXInstallationCompleteModeCable = 1,
    KSHXInstallationCompleteModeWLAN = 2,
};

class KSHXInstallationCompleteViewControllerDelegate {
public:
    virtual ~KSHXInstallationCompleteViewControllerDelegate() = default;
    virtual void skyrelInstallationCompleteLEDBehaviourDidPress() = 0;
};

class KSHXInstallationCompleteViewModel {
public:
    explicit KSHXInstallationCompleteViewModel(std::uint64_t mode) : mode(mode) {}
    std::uint64_t mode;
    /// "12_installation_complete_wlan" for Wi-Fi, "12_installation_complete_cable" for cable, none otherwise.
    std::shared_ptr<platform::Image> headerImage() const;
};

class KSHXInstallationCompleteViewController : public KSHXWizardStepViewController {
public:
    KSHXInstallationCompleteViewController();

    std::shared_ptr<KSHXInstallationCompleteViewModel> viewModel;

    void loadView() override;
    void viewDidLoad() override;
    std::shared_ptr<platform::ImageView> headerImageView() const { return headerImageView_.lock(); }

private:
    std::weak_ptr<platform::ImageView> headerImageView_;
};

}  // namespace kestrune
