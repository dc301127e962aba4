#include "flows/extender_setup/wizard/KSUsageInformationViewController.h"

namespace kestrune {

void KSUsageInformationViewController::buildContent() {
    introLabel_ = addLabel("introLabel", 72);
    extendRangeTitleLabel_ = addLabel("extendRangeTitleLabel");
    extendRangeDescriptionLabel_ = addLabel("extendRangeDescriptionLabel", 96);
    improveConnectionTitleLabel_ = addLabel("improveConnectionTitleLabel");
    improveConnectionDescriptionLabel_ = addLabel("improveConnectionDescriptionLabel", 96);
    addDoneItem();
}

void KSUsageInformationViewController::viewDidLoad() {
    setTitle(text("wlanUsageInformationVCTitle"));
    introLabel()->setText(text("wlanUsageInformationIntro"));
    extendRangeTitleLabel()->setText(text("wlanUsageInformationExtendRangeTitle"));
    extendRangeDescriptionLabel()->setText(text("wlanUsageInformationExtendRangeDescription"));
    improveConnectionTitleLabel()->setText(text("wlanUsageInformationImproveConnectionTitle"));
    improveConnectionDescriptionLabel()->setText(text("wlanUsageInformationImproveConnectionDescription"));
}

}  // namespace kestrune
