#include "flows/extender_setup/wizard/KSChooseConnectionTypeViewController.h"

namespace kestrune {

void KSChooseConnectionTypeViewModel::setConnectionTypeEthernet() {
    if (services) services->session()->setConnectionType(KSMZConnectionTypeEthernet);
}

void KSChooseConnectionTypeViewModel::setConnectionTypeWLAN() {
    if (services) services->session()->setConnectionType(KSMZConnectionTypeWLAN);
}

void KSChooseConnectionTypeViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 96);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    learnMoreButton_ = addButton("learnMoreButton", [weak] {
        if (auto self = std::dynamic_pointer_cast<KSChooseConnectionTypeViewController>(weak.lock()))
            self->onLearnMoreDidPress();
    });
    addBackItem();
    addCancelItem();
}

void KSChooseConnectionTypeViewController::viewDidLoad() {
    setTitle(text("wlanConnectionTypeVCTitle"));
    titleLabel()->setText(text("wlanConnectionTypeLblTitle"));
    detailsLabel()->setText(text("wlanConnectionTypeLblDetails"));
    learnMoreButton()->setTitle(text("wlanConnectionTypeBtnLearnMore"), platform::kControlStateNormal);
}

std::vector<std::shared_ptr<KSContentAction>> KSChooseConnectionTypeViewController::actions() {
    using Self = KSChooseConnectionTypeViewController;
    return {makeAction<Self>(text("wlanConnectionTypeBtnEthernet"), KSContentActionTypePrimary, "Ethernet",
                             [](Self& self) {
                                 if (self.viewModel) self.viewModel->setConnectionTypeEthernet();
                                 if (auto owner = self.delegate.lock()) owner->chooseConnectionTypeEthernetDidPress();
                             }),
            makeAction<Self>(text("wlanConnectionTypeBtnWLAN"), KSContentActionTypeSecondary, "Wlan", [](Self& self) {
                if (self.viewModel) self.viewModel->setConnectionTypeWLAN();
                if (auto owner = self.delegate.lock()) owner->chooseConnectionTypeWLANDidPress();
            })};
}

void KSChooseConnectionTypeViewController::onLearnMoreDidPress() {
    reportAction("ConnectionTypeInfo");
    if (auto owner = delegate.lock()) owner->chooseConnectionTypeLearnMoreDidPress();
}

}  // namespace kestrune
