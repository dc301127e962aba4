#include "flows/extender_setup/wizard/KSConnectionTypeInfoViewController.h"

namespace kestrune {

void KSConnectionTypeInfoViewController::buildContent() {
    titleLabel_ = addLabel("titleLabel");
    detailsLabel_ = addLabel("detailsLabel", 160);
    addDoneItem();
}

void KSConnectionTypeInfoViewController::viewDidLoad() {
    setTitle(text("wlanConnectionTypeInfoVCTitle"));
    titleLabel()->setText(text("wlanConnectionTypeInfoTitle"));
    detailsLabel()->setText(text("wlanConnectionTypeInfoDetails"));
}

}  // namespace kestrune
