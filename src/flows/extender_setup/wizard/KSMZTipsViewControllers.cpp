#include "flows/extender_setup/wizard/KSMZTipsViewControllers.h"

#include "ui/KSAttributedText.h"
#include "ui/KSImage.h"

namespace kestrune {

// --- placement ---

std::string KSMZPlacementTipsViewModel::placementTips() const {
    if (!wizardSession) return {};
    switch (wizardSession->usageMode()) {
        case KSMZUsageModeExtendRange: return tipsForExtendWLANRangeUsage();
        case KSMZUsageModeImproveVidora: return tipsForImproveVidoraConnectionMode();
        default: return {};
    }
}

std::string KSMZPlacementTipsViewModel::tipsForExtendWLANRangeUsage() const {
    switch (wizardSession ? wizardSession->connectionType() : 0) {
        case KSMZConnectionTypeEthernet: return KSMZWizardStepViewController::text("wlanPlacementTipsDetailsExtendWLANViaEthernet");
        case KSMZConnectionTypeWLAN: return KSMZWizardStepViewController::text("wlanPlacementTipsDetailsExtendWLANViaWLAN");
        default: return {};
    }
}

std::string KSMZPlacementTipsViewModel::tipsForImproveVidoraConnectionMode() const {
    switch (wizardSession ? wizardSession->connectionType() : 0) {
        case KSMZConnectionTypeEthernet:
            return KSMZWizardStepViewController::text("wlanPlacementTipsDetailsImproveVidoraConnectionViaEthernet");
        case KSMZConnectionTypeWLAN:
            return KSMZWizardStepViewController::text("wlanPlacementTipsDetailsImproveVidoraConnectionViaWLAN");
        default: return {};
    }
}

void KSMZPlacementTipsViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 96);
    listItemsLabel_ = addLabel("listItemsLabel", 160);
    addBackItem();
    addCancelItem();
}

void KSMZPlacementTipsViewController::viewDidLoad() {
    setTitle(text("wlanPlacementTipsVCTitle"));
    titleLabel()->setText(text("wlanPlacementTipsTitle"));
    detailsLabel()->setText(viewModel ? viewModel->placementTips() : std::string());
    auto list = listItemsLabel();
    list->setAttributedText(ks_bulletedListAttributedStringFromStrings(
        {text("wlanPlacementTipsListItem1"), text("wlanPlacementTipsListItem2"), text("wlanPlacementTipsListItem3"),
         text("wlanPlacementTipsListItem4"), text("wlanPlacementTipsListItem5")},
        list->font()));
}

std::vector<std::shared_ptr<KSContentAction>> KSMZPlacementTipsViewController::actions() {
    using Self = KSMZPlacementTipsViewController;
    return {makeAction<Self>(text("txtNext"), KSContentActionTypePrimary, "Continue",
                             [](Self& self) { self.callWizardDelegate(KSWizardNavigationCall::Next); })};
}

// --- Ethernet connection ---

void KSMZConnectionTipsViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 120);
    noteLabel_ = addLabel("noteLabel", 72);
    addBackItem();
    addCancelItem();
}

void KSMZConnectionTipsViewController::viewDidLoad() {
    setTitle(text("wlanConnectionTipsVCTitle"));
    titleLabel()->setText(text("wlanConnectionTipsTitle"));
    detailsLabel()->setText(text("wlanConnectionTipsDetails"));
    noteLabel()->setText(text("wlanConnectionTipsNote"));
}

std::vector<std::shared_ptr<KSContentAction>> KSMZConnectionTipsViewController::actions() {
    using Self = KSMZConnectionTipsViewController;
    return {makeAction<Self>(text("txtNext"), KSContentActionTypePrimary, "Continue",
                             [](Self& self) { self.callWizardDelegate(KSWizardNavigationCall::Next); })};
}

// --- switch-on ---

std::string KSMZPluginTipsViewModel::details() const {
    return KSMZWizardStepViewController::text(wireless() ? "wlanPluginTipsDetailsWLAN" : "wlanPluginTipsDetailsEthernet");
}

std::string KSMZPluginTipsViewModel::primaryButtonTitle() const {
    return KSMZWizardStepViewController::text(wireless() ? "wlanPluginTipsPrimaryBtnTitleWLAN"
                                                         : "wlanPluginTipsPrimaryBtnTitleEthernet");
}

std::string KSMZPluginTipsViewModel::secondaryButtonTitle() const {
    return KSMZWizardStepViewController::text(wireless() ? "wlanPluginTipsSecondaryBtnTitleWLAN"
                                                         : "wlanPluginTipsSecondaryBtnTitleEthernet");
}

std::string KSMZPluginTipsViewModel::headerImageName() const {
    return wireless() ? "08_Einschalten_Wireless" : "08_Einschalten_Ethernet";
}

std::shared_ptr<platform::Image> KSMZPluginTipsViewModel::headerImage() const {
    return KSImage::imageNamed(headerImageName());
}

void KSMZPluginTipsViewController::buildContent() {
    headerImageView_ = addImageView("headerImageView");
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 120);
    addBackItem();
    addCancelItem();
}

void KSMZPluginTipsViewController::viewDidLoad() {
    setTitle(text("wlanPluginTipsVCTitle"));
    titleLabel()->setText(text("wlanPluginTipsTitle"));
    detailsLabel()->setText(viewModel ? viewModel->details() : std::string());
    headerImageView()->setImage(viewModel ? viewModel->headerImage() : nullptr);
}

std::vector<std::shared_ptr<KSContentAction>> KSMZPluginTipsViewController::actions() {
    using Self = KSMZPluginTipsViewController;
    if (!viewModel) return {};
    return {makeAction<Self>(viewModel->primaryButtonTitle(), KSContentActionTypePrimary, "LedIsOK",
                             [](Self& self) { self.callWizardDelegate(KSWizardNavigationCall::Next); }),
            makeAction<Self>(viewModel->secondaryButtonTitle(), KSContentActionTypeSecondary, "LedIsNotOK",
                             [](Self& self) {
                                 auto owner = self.delegate.lock();
                                 if (owner && owner->respondsToPluginTipsInformation())
                                     owner->pluginTipsInformationDidPress();
                             })};
}

}  // namespace kestrune
