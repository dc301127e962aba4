#include "flows/extender_setup/wizard/KSConnectionTestIntroViewController.h"

namespace kestrune {

void KSConnectionTestIntroViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 120);
    addBackItem();
    addCancelItem();
}

void KSConnectionTestIntroViewController::viewDidLoad() {
    setTitle(text("connectionTestVCTitle"));
    titleLabel()->setText(text("connectionTestLblTitle"));
    detailsLabel()->setText(text("connectionTestLblDetails"));
}

std::vector<std::shared_ptr<KSContentAction>> KSConnectionTestIntroViewController::actions() {
    using Self = KSConnectionTestIntroViewController;
    return {makeAction<Self>(text("connectionTestBtnStartTest"), KSContentActionTypePrimary, "Test", [](Self& self) {
        if (auto owner = self.delegate.lock()) owner->connectionTestIntroStartDidPress();
    })};
}

}  // namespace kestrune
