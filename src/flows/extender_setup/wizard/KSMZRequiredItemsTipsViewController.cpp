#include "flows/extender_setup/wizard/KSMZRequiredItemsTipsViewController.h"

#include "ui/KSAttributedText.h"

namespace kestrune {

void KSMZRequiredItemsTipsViewController::buildContent() {
    mainTitleLabel_ = addLabel("mainTitleLabel");
    itemsLabel_ = addLabel("itemsLabel", 120);
    subtitleLable_ = addLabel("subtitleLable");
    addCancelItem();
}

void KSMZRequiredItemsTipsViewController::viewDidLoad() {
    setTitle(text("meshelRequiredItemsVCTitle"));
    mainTitleLabel()->setText(text("meshelRequiredItemsMainTitle"));
    auto items = itemsLabel();
    items->setAttributedText(ks_numberedListAttributedStringFromStrings(
        {text("meshelRequiredItemsListItem1"), text("meshelRequiredItemsListItem2"), text("meshelRequiredItemsListItem3"),
         text("meshelRequiredItemsListItem4")},
        items->font()));
    subtitleLable()->setText(text("meshelRequiredItemsSubtitle"));
}

std::vector<std::shared_ptr<KSContentAction>> KSMZRequiredItemsTipsViewController::actions() {
    return {makeAction<KSMZRequiredItemsTipsViewController>(
        text("txtNext"), KSContentActionTypePrimary, "Next",
        [](KSMZRequiredItemsTipsViewController& self) { self.callWizardDelegate(KSWizardNavigationCall::Next); })};
}

}  // namespace kestrune
