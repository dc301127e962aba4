#include "flows/booster/status/KSHXStatusTipsViewControllers.h"

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSAttributedText.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

// --- the family's base ---

KSHXStatusTipsViewController::KSHXStatusTipsViewController(Texts texts) : texts_(texts) {}

void KSHXStatusTipsViewController::viewDidLoad() {
    std::weak_ptr<KSHXStatusTipsViewController> weakSelf =
        std::static_pointer_cast<KSHXStatusTipsViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weakSelf] {
        if (auto self = weakSelf.lock()) self->onBackDidPress();
    });
    back->setTitle(text("txtBack"));
    navigationItem()->setLeftBarButtonItem(back);
    backBarButtonItem_ = back;
    setTitle(text(texts_.screenTitle));
    auto title = addLabel("titleLabel", 22);
    auto details = addLabel("detailsLabel", 18);
    title->setText(text(texts_.title));
    details->setText(text(texts_.details));
    titleLabel_ = title;
    detailsLabel_ = details;
}

void KSHXStatusTipsViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSHXStatusTipsViewController::onBackDidPress() {
    if (!onBackDidPressHandler) return;
    auto handler = onBackDidPressHandler;
    handler();
}

std::shared_ptr<platform::Label> KSHXStatusTipsViewController::addLabel(const char* identifier, double size) {
    auto label = std::make_shared<platform::Label>(platform::Rect{16, nextLabelY_, 343, 60});
    label->setNumberOfLines(0);
    label->setFont(KSAppearance::brandFont(size));
    label->setAccessibilityIdentifier(identifier);
    view()->addSubview(label);
    nextLabelY_ += 72;
    return label;
}

// --- the three screens ---

KSHXLinkQualityTipsViewController::KSHXLinkQualityTipsViewController()
    : KSHXStatusTipsViewController({"harbexLinkQualityTipsVCTitle", "harbexLinkQualityTipsTitle",
                                    "harbexLinkQualityTipsDetails", "SkyrelStatus/WLANConnectionQuality"}) {
    setDebugName("KSHXLinkQualityTipsViewController");
}

KSHXSignalStrengthTipsViewController::KSHXSignalStrengthTipsViewController()
    : KSHXStatusTipsViewController({"signalStrengthTipsVCTitle", "signalStrengthTipsTitle", "signalStrengthTipsDetails",
                                    "SkyrelStatus/LTEConnectionQuality"}) {
    setDebugName("KSHXSignalStrengthTipsViewController");
}

KSHXOfflineTipsViewController::KSHXOfflineTipsViewController()
    : KSHXStatusTipsViewController({"boosterOfflineTipsVCTitle", "boosterOfflineTipsTitle", "boosterOfflineTipsDetails",
                                    "SkyrelStatus/OfflineTips"}) {
    setDebugName("KSHXOfflineTipsViewController");
}

void KSHXOfflineTipsViewController::viewDidLoad() {
    KSHXStatusTipsViewController::viewDidLoad();
    auto list = addLabel("listLabel", 18);
    list->setAttributedText(ks_numberedListAttributedStringFromStrings(
        {text("boosterOfflineTipsListItem1"), text("boosterOfflineTipsListItem2")}, list->font()));
    listLabel_ = list;
}

std::vector<std::shared_ptr<KSContentAction>> KSHXOfflineTipsViewController::actions() {
    std::weak_ptr<KSHXOfflineTipsViewController> weakSelf =
        std::static_pointer_cast<KSHXOfflineTipsViewController>(shared_from_this());
    return {KSContentAction::actionWithTitle(text("boosterOfflineRestartBtnTitle"), KSContentActionTypePrimary, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        KSAnalytics::sharedInstance()->reportAction(std::string("RestartInstallation"), self->analyticsState());
        if (!self->onRestartInstallationDidPress) return;
        auto handler = self->onRestartInstallationDidPress;
        handler();
    })};
}

}  // namespace kestrune
