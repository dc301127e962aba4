#include "flows/booster/KSHXIntroViewController.h"

#include "platform/ui/ImageView.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"

namespace kestrune {

void KSHXIntroViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 600});
    auto image = std::make_shared<platform::ImageView>(KSImage::imageNamed("photoSkyrel"));
    image->setFrame(platform::Rect{112, 24, 150, 150});
    image->setAccessibilityIdentifier("introImageView");
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{24, 190, 327, 30});
    title->setNumberOfLines(0);
    title->setAccessibilityIdentifier("titleLabel");
    auto text = std::make_shared<platform::Label>();
    text->setFrame(platform::Rect{24, 230, 327, 200});
    text->setNumberOfLines(0);
    text->setAccessibilityIdentifier("introTextLabel");
    root->addSubview(image);
    root->addSubview(title);
    root->addSubview(text);
    titleLabel_ = title;
    introTextLabel_ = text;
    setView(root);
}

void KSHXIntroViewController::viewDidLoad() {
    if (auto label = titleLabel()) label->setText(KSCommonViewControllersFactory::localizedString("txtLblImproveYourInternetSpeed"));
    if (auto label = introTextLabel()) label->setText(KSCommonViewControllersFactory::localizedString("txtSkyrelIntro"));
}

void KSHXIntroViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

std::vector<std::shared_ptr<KSContentAction>> KSHXIntroViewController::actions() {
    std::weak_ptr<KSHXIntroViewController> weak = std::static_pointer_cast<KSHXIntroViewController>(shared_from_this());
    auto add = KSContentAction::actionWithTitle(
        KSCommonViewControllersFactory::localizedString("txtBtnAddSkyrel"), KSContentActionTypePrimary, [weak] {
            auto self = weak.lock();
            if (!self) return;
            KSAnalytics::sharedInstance()->reportAction(std::string("Install"), self->analyticsState());
            if (auto d = self->delegate.lock()) d->hxIntroViewControllerAddDidPress();
        });
    auto discover = KSContentAction::actionWithTitle(
        KSCommonViewControllersFactory::localizedString("txtBtnDiscoverSkyrel"), KSContentActionTypeSecondary, [weak] {
            auto self = weak.lock();
            if (!self) return;
            KSAnalytics::sharedInstance()->reportAction(std::string("Discover"), self->analyticsState());
            if (auto d = self->delegate.lock()) d->hxIntroViewControllerDiscoverDidPress();
        });
    return {add, discover};
}

}  // namespace kestrune
