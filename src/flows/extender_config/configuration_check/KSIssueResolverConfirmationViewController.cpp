/*
 * Builds the channel-merge confirmation screen in code, fills its texts on load and reports its
 * analytics state each time it appears. A Confirm or Cancel press becomes an analytics action
 * followed by a call to confirmationResultHandler with true or false. The controller holds its
 * labels and buttons only weakly, since the view hierarchy owns them.
 */
#include "flows/extender_config/configuration_check/KSIssueResolverConfirmationViewController.h"

#include <vector>

#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

// Frames are fixed and laid out for a 375 by 812 root; the card sits at 24,220 and its four
// subviews are stacked inside it.
void KSIssueResolverConfirmationViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto card = platform::View::make(platform::Rect{24, 220, 327, 360});
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{16, 16, 295, 30});
    title->setAccessibilityIdentifier("mergeTitle");
    auto description = std::make_shared<platform::Label>();
    description->setFrame(platform::Rect{16, 56, 295, 160});
    description->setNumberOfLines(0);
    description->setAccessibilityIdentifier("mergeDescription");
    auto confirm = KSRoundCornersButton::makeButtonWithStyle(KSButtonStylePrimary);
    confirm->setFrame(platform::Rect{16, 232, 295, 48});
    confirm->setAccessibilityIdentifier("mergeConfirm");
    auto cancel = KSRoundCornersButton::makeButtonWithStyle(KSButtonStyleSecondary);
    cancel->setFrame(platform::Rect{16, 292, 295, 48});
    cancel->setAccessibilityIdentifier("mergeCancel");
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{title, description, confirm, cancel})
        card->addSubview(view);
    root->addSubview(card);
    // shared_from_this needs the controller to be held by a shared_ptr when its view loads, or it
    // throws.
    std::weak_ptr<KSIssueResolverConfirmationViewController> weakSelf =
        std::static_pointer_cast<KSIssueResolverConfirmationViewController>(shared_from_this());
    // The actions capture the controller weakly, so a button that the controller's own view keeps
    // alive does not keep the controller alive.
    confirm->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control&) {
        if (auto self = weakSelf.lock()) self->confirmButtonDidPress();
    });
    cancel->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control&) {
        if (auto self = weakSelf.lock()) self->cancelButtonDidPress();
    });
    // These are weak, so each getter returns null once the view is gone; viewDidLoad checks every
    // one before use.
    titleLabel_ = title;
    descriptionLabel_ = description;
    confirmButton_ = confirm;
    cancelButton_ = cancel;
    setView(root);
}

// The texts are set here, not in loadView, so they are filled only after all four views exist and
// have been stored.
void KSIssueResolverConfirmationViewController::viewDidLoad() {
    // The table also holds "configMergeConfirmationTitle"; the one title label shows "Important".
    if (auto label = titleLabel()) label->setText(KSCommonViewControllersFactory::localizedString("Important"));
    if (auto label = descriptionLabel())
        label->setText(KSCommonViewControllersFactory::localizedString("configMergeConfirmationDetails"));
    if (auto button = confirmButton())
        button->setTitle(KSCommonViewControllersFactory::localizedString("configMergeConfirmationBtnTitle"),
                         platform::kControlStateNormal);
    if (auto button = cancelButton())
        button->setTitle(KSCommonViewControllersFactory::localizedString("txtCancel"), platform::kControlStateNormal);
}

// The state is reported on every appearance, so coming back to this screen reports it again.
void KSIssueResolverConfirmationViewController::viewDidAppear(bool) {
    KSAnalytics::sharedInstance()->reportState(analyticsState());
}

void KSIssueResolverConfirmationViewController::confirmButtonDidPress() { answer(true, "ConfirmMergeChannels"); }

void KSIssueResolverConfirmationViewController::cancelButtonDidPress() { answer(false, "Cancel"); }

// The action is reported before the handler runs, so it is recorded even if the handler dismisses
// the screen. The handler is copied first, so it stays alive if it resets
// confirmationResultHandler while running.
void KSIssueResolverConfirmationViewController::answer(bool confirmed, const char* action) {
    KSAnalytics::sharedInstance()->reportAction(std::string(action), analyticsState());
    if (confirmationResultHandler) {
        auto handler = confirmationResultHandler;
        handler(confirmed);
    }
}

}  // namespace kestrune
