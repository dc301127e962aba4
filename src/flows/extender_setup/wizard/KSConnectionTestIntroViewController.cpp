#include "flows/extender_setup/wizard/KSConnectionTestIntroViewController.h"

#include "ui/KSAttributedText.h"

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

void KSConnectionQualityTipsViewController::buildContent() {
    generalTitleLabel_ = addLabel("generalTitleLabel");
    generalDetailsLabel_ = addLabel("generalDetailsLabel", 96);
    recommendationsTitleLabel_ = addLabel("recommendationsTitleLabel");
    bulletedListTitleLabel_ = addLabel("bulletedListTitleLabel");
    bulletedListLabel_ = addLabel("bulletedListLabel", 160);
    addBackItem();
}

void KSConnectionQualityTipsViewController::viewDidLoad() {
    setTitle(text("connectionQualityTipsVCTitle"));
    generalTitleLabel()->setText(text("connectionQualityTipsGeneralTitle"));
    generalDetailsLabel()->setText(text("connectionQualityTipsGeneralDetails"));
    recommendationsTitleLabel()->setText(text("connectionQualityTipsRecommendationTitle"));
    bulletedListTitleLabel()->setText(text("connectionQualityTipsBulletedListTitle"));
    auto list = bulletedListLabel();
    list->setAttributedText(ks_bulletedListAttributedStringFromStrings(
        {text("connectionQualityTipsBulletedListItem1"), text("connectionQualityTipsBulletedListItem2"),
         text("connectionQualityTipsBulletedListItem3"), text("connectionQualityTipsBulletedListItem4"),
         text("connectionQualityTipsBulletedListItem5")},
        list->font()));
}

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
