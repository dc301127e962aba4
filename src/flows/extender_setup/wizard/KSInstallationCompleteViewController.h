#pragma once
// Installation complete: the wizard's last screen. It names the extender just paired and, when the pairing found
// its name (the session's renaming info), offers a rename row ("ChangeName"); an info button opens the help page
// ("HelpLink"); Done ("Done") closes the wizard. Analytics state "MeshelInstallation/InstallationComplete".
//
//   auto model = std::make_shared<KSInstallationCompleteViewModel>(session->pairedBoxRenamingInfo());
//   model->delegate = coordinator;          // weak
//   screen->viewModel = model;              // before the screen loads
//
// The renaming info keeps the name of pairing time; the model's currentName follows each successful rename, and
// the next rename starts from it. Without renaming info the rename row is collapsed at every layout pass.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/extender_setup/KSMZRenameButton.h"
#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"
#include "model/KSMeshelRenamingInfo.h"

namespace kestrune {

class KSInstallationCompleteViewModelDelegate : public KSWizardNavigationDelegate {
public:
    virtual void installationCompleteInfoDidPress() = 0;
    /// `completionHandler` takes the new name, or nullopt when the name was kept.
    virtual void installationCompleteRenameDidPressWithCurrentName(
        const std::string& currentName, const std::string& nodeKey,
        std::function<void(std::optional<std::string>)> completionHandler) = 0;
};

class KSInstallationCompleteViewModel : public std::enable_shared_from_this<KSInstallationCompleteViewModel> {
public:
    explicit KSInstallationCompleteViewModel(std::shared_ptr<KSMeshelRenamingInfo> renamingInfo);

    bool renameItemIsVisible() const { return pairedBoxRenamingInfo != nullptr; }
    void renameDidPress();

    std::weak_ptr<KSInstallationCompleteViewModelDelegate> delegate;
    const std::shared_ptr<KSMeshelRenamingInfo> pairedBoxRenamingInfo;
    std::optional<std::string> currentName;
    std::function<void(const std::string&)> onNameDidChange;
};

class KSInstallationCompleteViewController : public KSMZWizardStepViewController {
public:
    KSInstallationCompleteViewController() : KSMZWizardStepViewController("MeshelInstallation/InstallationComplete") {
        setDebugName("KSInstallationCompleteViewController");
    }

    std::shared_ptr<KSInstallationCompleteViewModel> viewModel;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    void onInfoDidPress();

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<platform::Button> infoButton() const { return infoButton_.lock(); }
    std::shared_ptr<KSMZRenameButton> renameButton() const { return renameButton_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> hiddenRenameItemConstraint() const {
        return hiddenRenameItemConstraint_.lock();
    }

protected:
    void buildContent() override;
    std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override;

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<platform::Button> infoButton_;
    std::weak_ptr<KSMZRenameButton> renameButton_;
    std::weak_ptr<platform::LayoutConstraint> hiddenRenameItemConstraint_;
};

}  // namespace kestrune
