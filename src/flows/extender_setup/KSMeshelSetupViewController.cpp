#include "flows/extender_setup/KSMeshelSetupViewController.h"

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSMeshelSetupViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 600});
    auto title = std::make_shared<platform::Label>(platform::Rect{24, 32, 327, 48});
    title->setAccessibilityIdentifier("introductionTitleLabel");
    title->setNumberOfLines(0);
    title->setFont(KSAppearance::brandFont(24));
    auto text = std::make_shared<platform::Label>(platform::Rect{24, 96, 327, 160});
    text->setAccessibilityIdentifier("introductionTextLabel");
    text->setNumberOfLines(0);
    root->addSubview(title);
    root->addSubview(text);
    introductionTitleLabel_ = title;
    introductionTextLabel_ = text;
    setView(root);
}

void KSMeshelSetupViewController::viewDidLoad() {
    setTitle(KSCommonViewControllersFactory::localizedString("meshelSetupVCTitle"));
    introductionTitleLabel()->setText(KSCommonViewControllersFactory::localizedString("meshelSetupIntroTitle"));
    introductionTextLabel()->setText(KSCommonViewControllersFactory::localizedString("meshelSetupIntroText"));
}

void KSMeshelSetupViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

std::vector<std::shared_ptr<KSContentAction>> KSMeshelSetupViewController::actions() {
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    auto add = KSContentAction::actionWithTitle(KSCommonViewControllersFactory::localizedString("meshelSetupBtnAdd"),
                                                KSContentActionTypePrimary, [weak] {
                                                    if (auto self = std::dynamic_pointer_cast<KSMeshelSetupViewController>(weak.lock()))
                                                        self->onAddDidPress();
                                                });
    auto discover = KSContentAction::actionWithTitle(
        KSCommonViewControllersFactory::localizedString("meshelSetupBtnDiscover"), KSContentActionTypeSecondary, [weak] {
            if (auto self = std::dynamic_pointer_cast<KSMeshelSetupViewController>(weak.lock())) self->onDiscoverDidPress();
        });
    return {add, discover};
}

void KSMeshelSetupViewController::onAddDidPress() {
    KSAnalytics::sharedInstance()->reportAction("AddMeshel", analyticsState());
    auto owner = delegate.lock();
    if (owner && owner->respondsToMeshelSetupCall(KSMeshelSetupViewControllerDelegate::Call::Add))
        owner->meshelSetupViewControllerAddDidPress();
}

void KSMeshelSetupViewController::onDiscoverDidPress() {
    KSAnalytics::sharedInstance()->reportAction("DiscoverMeshel", analyticsState());
    auto owner = delegate.lock();
    if (owner && owner->respondsToMeshelSetupCall(KSMeshelSetupViewControllerDelegate::Call::Discover))
        owner->meshelSetupViewControllerDiscoverDidPress();
}

}  // namespace kestrune
