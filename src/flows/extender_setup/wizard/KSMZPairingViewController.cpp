#include "flows/extender_setup/wizard/KSMZPairingViewController.h"

namespace kestrune {

void KSMZPairingViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 120);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    pairingInfoButton_ = addButton("pairingInfoButton", [weak] {
        if (auto self = std::dynamic_pointer_cast<KSMZPairingViewController>(weak.lock())) self->onPairingInfoDidPress();
    });
    addBackItem();
    addCancelItem();
}

void KSMZPairingViewController::viewDidLoad() {
    setTitle(text("wlanPairingVCTitle"));
    titleLabel()->setText(text("wlanPairingTitle"));
    detailsLabel()->setText(text("wlanPairingDetails"));
    pairingInfoButton()->setTitle(text("wlanPairingInfoBtnTitle"), platform::kControlStateNormal);
}

std::vector<std::shared_ptr<KSContentAction>> KSMZPairingViewController::actions() {
    using Self = KSMZPairingViewController;
    return {makeAction<Self>(text("wlanPairingBtnTitle"), KSContentActionTypePrimary, "LedIsWhite",
                             [](Self& self) { self.callWizardDelegate(KSWizardNavigationCall::Next); })};
}

void KSMZPairingViewController::onPairingInfoDidPress() {
    reportAction("WhatIsPairing");
    if (auto owner = delegate.lock()) owner->pairingInformationDidPress();
}

}  // namespace kestrune
