#include "flows/extender_setup/wizard/KSMZSelectImprovementTypeViewController.h"

namespace kestrune {

void KSMZSelectImprovementTypeViewModel::setImporvementTypeExtendRange() {
    if (services) services->session()->setUsageMode(KSMZUsageModeExtendRange);
}

void KSMZSelectImprovementTypeViewModel::setImporvementTypeImproveConnection() {
    if (services) services->session()->setUsageMode(KSMZUsageModeImproveVidora);
}

void KSMZSelectImprovementTypeViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 96);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    learnMoreButton_ = addButton("learnMoreButton", [weak] {
        if (auto self = std::dynamic_pointer_cast<KSMZSelectImprovementTypeViewController>(weak.lock()))
            self->onLearnMoreDidPress();
    });
    addBackItem();
    addCancelItem();
}

void KSMZSelectImprovementTypeViewController::viewDidLoad() {
    setTitle(text("wlanSelectImprovementTypeVCTitle"));
    titleLabel()->setText(text("wlanSelectImprovementTypeMainTitle"));
    detailsLabel()->setText(text("wlanSelectImprovementTypeDetails"));
    learnMoreButton()->setTitle(text("wlanSelectImprovementTypeLearnMoreTitle"), platform::kControlStateNormal);
}

std::vector<std::shared_ptr<KSContentAction>> KSMZSelectImprovementTypeViewController::actions() {
    using Self = KSMZSelectImprovementTypeViewController;
    return {makeAction<Self>(text("wlanSelectImprovementTypeExtendRangeTitle"), KSContentActionTypePrimary, "ExtendWlan",
                             [](Self& self) {
                                 if (self.viewModel) self.viewModel->setImporvementTypeExtendRange();
                                 if (auto owner = self.delegate.lock()) owner->mzSelectImprovementTypeExtendRangeDidPress();
                             }),
            makeAction<Self>(text("wlanSelectImprovementTypeImproveConnectionTitle"), KSContentActionTypePrimary,
                             "PairTV", [](Self& self) {
                                 if (self.viewModel) self.viewModel->setImporvementTypeImproveConnection();
                                 if (auto owner = self.delegate.lock())
                                     owner->mzSelectImprovementTypeImproveConnectionDidPress();
                             })};
}

void KSMZSelectImprovementTypeViewController::onLearnMoreDidPress() {
    reportAction("WhatsTheDifference");
    if (auto owner = delegate.lock()) owner->mzSelectImprovementTypeLearnMoreDidPress();
}

}  // namespace kestrune
