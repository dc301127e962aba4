#include "flows/extender_setup/wizard/KSConnectionQualityTipsViewController.h"

#include "ui/KSAttributedText.h"

namespace kestrune {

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

}  // namespace kestrune
