#include "flows/extender_setup/wizard/KSInstallationCompleteViewController.h"

namespace kestrune {

KSInstallationCompleteViewModel::KSInstallationCompleteViewModel(std::shared_ptr<KSMeshelRenamingInfo> renamingInfo)
    : pairedBoxRenamingInfo(std::move(renamingInfo)) {
    if (pairedBoxRenamingInfo) currentName = pairedBoxRenamingInfo->currentName();
}

void KSInstallationCompleteViewModel::renameDidPress() {
    if (!pairedBoxRenamingInfo || !currentName) return;
    auto owner = delegate.lock();
    if (!owner) return;
    std::weak_ptr<KSInstallationCompleteViewModel> weak = weak_from_this();
    owner->installationCompleteRenameDidPressWithCurrentName(
        *currentName, pairedBoxRenamingInfo->nodeKey(), [weak](std::optional<std::string> name) {
            auto self = weak.lock();
            if (!self || !name) return;
            self->currentName = *name;
            if (self->onNameDidChange) self->onNameDidChange(*name);
        });
}

void KSInstallationCompleteViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 96);
    auto rename = KSNibView::make<KSMZRenameButton>(platform::Rect{0, 0, 375, 56});
    addContentView(rename, 56);
    renameButton_ = rename;
    auto collapse = platform::LayoutConstraint::make("hiddenRenameItemConstraint", 0.0, rename);
    collapse->setActive(false);
    rename->addConstraint(collapse);
    hiddenRenameItemConstraint_ = collapse;
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    infoButton_ = addButton("infoButton", [weak] {
        if (auto self = std::dynamic_pointer_cast<KSInstallationCompleteViewController>(weak.lock())) self->onInfoDidPress();
    });
    addBackItem();
}

std::shared_ptr<KSWizardNavigationDelegate> KSInstallationCompleteViewController::wizardDelegate() const {
    return viewModel ? viewModel->delegate.lock() : nullptr;
}

void KSInstallationCompleteViewController::viewDidLoad() {
    setTitle(text("wlanInstallationCompleteVCTitle"));
    titleLabel()->setText(text("wlanInstallationCompleteTitle"));
    detailsLabel()->setText(text("wlanInstallationCompleteDetails"));
    infoButton()->setTitle(text("wlanInstallationCompleteInfoBtnTitle"), platform::kControlStateNormal);
    auto rename = renameButton();
    rename->setTitle(text("wlanInstallationCompleteNameTitle"));
    rename->setName(viewModel ? viewModel->currentName : std::nullopt);
    rename->highlightedBackgroundColor = platform::Color::white(0.9, 1.0);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    rename->onButtonDidPress = [weak] {
        auto self = std::dynamic_pointer_cast<KSInstallationCompleteViewController>(weak.lock());
        if (!self) return;
        self->reportAction("ChangeName");
        if (self->viewModel) self->viewModel->renameDidPress();
    };
    if (viewModel) {
        std::weak_ptr<KSMZRenameButton> weakRename = rename;
        viewModel->onNameDidChange = [weakRename](const std::string& name) {
            if (auto row = weakRename.lock()) row->setName(name);
        };
    }
    viewDidLayoutSubviews();
}

void KSInstallationCompleteViewController::viewDidLayoutSubviews() {
    const bool visible = viewModel && viewModel->renameItemIsVisible();
    if (auto collapse = hiddenRenameItemConstraint()) collapse->setActive(!visible);
    // A collapsed row has no height on screen: nothing of it can be seen or touched.
    if (auto rename = renameButton()) rename->setHidden(!visible);
}

std::vector<std::shared_ptr<KSContentAction>> KSInstallationCompleteViewController::actions() {
    using Self = KSInstallationCompleteViewController;
    return {makeAction<Self>(text("txtDone"), KSContentActionTypePrimary, "Done",
                             [](Self& self) { self.callWizardDelegate(KSWizardNavigationCall::Done); })};
}

void KSInstallationCompleteViewController::onInfoDidPress() {
    reportAction("HelpLink");
    auto owner = viewModel ? viewModel->delegate.lock() : nullptr;
    if (owner) owner->installationCompleteInfoDidPress();
}

}  // namespace kestrune
