#include "flows/extender_setup/wizard/KSVidoraConnectionTipsViewController.h"

namespace kestrune {

void KSVidoraConnectionTipsViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 120);
    addBackItem();
    addCancelItem();
}

void KSVidoraConnectionTipsViewController::viewDidLoad() {
    setTitle(text("wlanVidoraConnectionTipsVCTitle"));
    titleLabel()->setText(text("wlanVidoraConnectionTipsTitle"));
    detailsLabel()->setText(text("wlanVidoraConnectionTipsDetails"));
}

std::vector<std::shared_ptr<KSContentAction>> KSVidoraConnectionTipsViewController::actions() {
    using Self = KSVidoraConnectionTipsViewController;
    return {makeAction<Self>(text("txtNext"), KSContentActionTypePrimary, "Next",
                             [](Self& self) { self.callWizardDelegate(KSWizardNavigationCall::Next); })};
}

}  // namespace kestrune
