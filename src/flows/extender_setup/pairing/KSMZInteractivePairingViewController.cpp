#include "flows/extender_setup/pairing/KSMZInteractivePairingViewController.h"

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSAttributedText.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }
}  // namespace

void KSMZInteractivePairingViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 600});
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{24, 24, 327, 60});
    title->setNumberOfLines(0);
    title->setFont(KSAppearance::brandFont(24));
    title->setAccessibilityIdentifier("titleLabel");
    auto details = std::make_shared<platform::Label>();
    details->setFrame(platform::Rect{24, 100, 327, 160});
    details->setNumberOfLines(0);
    details->setFont(KSAppearance::brandFont(18));
    details->setAccessibilityIdentifier("detailsLabel");
    auto info = std::make_shared<KSInfoButton>();
    info->setFrame(platform::Rect{24, 280, 327, 44});
    info->setAccessibilityIdentifier("infoButton");
    std::weak_ptr<KSMZInteractivePairingViewController> weakSelf =
        std::static_pointer_cast<KSMZInteractivePairingViewController>(shared_from_this());
    info->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control&) {
        if (auto self = weakSelf.lock()) self->onInfoDidPress();
    });
    root->addSubview(title);
    root->addSubview(details);
    root->addSubview(info);
    titleLabel_ = title;
    detailsLabel_ = details;
    infoButton_ = info;
    setView(root);
}

void KSMZInteractivePairingViewController::viewDidLoad() {
    std::weak_ptr<KSMZInteractivePairingViewController> weakSelf =
        std::static_pointer_cast<KSMZInteractivePairingViewController>(shared_from_this());
    setTitle(text("wlanPairingVCTitle"));
    auto back = KSBarButtonItem::make();
    back->setTitle(text("txtBack"));
    back->setAction([weakSelf](platform::BarButtonItem&) {
        if (auto self = weakSelf.lock()) self->onBackDidPress();
    });
    auto cancel = KSBarButtonItem::make();
    cancel->setTitle(text("txtCancel"));
    cancel->setAction([weakSelf](platform::BarButtonItem&) {
        if (auto self = weakSelf.lock()) self->onCancelDidPress();
    });
    navigationItem()->setLeftBarButtonItem(back);
    navigationItem()->setRightBarButtonItem(cancel);
    backItem_ = back;
    cancelItem_ = cancel;
    titleLabel()->setText(text("wlanPairingTitle"));
    auto details = detailsLabel();
    details->setAttributedText(ks_numberedListAttributedStringFromStrings(
        {text("wlanInteractivePairingStep1"), text("wlanInteractivePairingStep2")}, details->font()));
    infoButton()->setTitle(text("wlanPairingInfoBtnTitle"), platform::kControlStateNormal);
    if (!viewModel) return;
    // Start pairing is drawn disabled while its work runs: the container builds the button anew.
    viewModel->onPairingProcessRunningDidChange = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto container = std::dynamic_pointer_cast<KSContentActionsConsumer>(self->parentViewController()))
            container->refreshContentActions();
    };
    viewModel->listenForPairingEvents();
}

void KSMZInteractivePairingViewController::viewDidAppear(bool) {
    KSAnalytics::sharedInstance()->reportState(analyticsState());
}

std::vector<std::shared_ptr<KSContentAction>> KSMZInteractivePairingViewController::actions() {
    std::weak_ptr<KSMZInteractivePairingViewController> weakSelf =
        std::static_pointer_cast<KSMZInteractivePairingViewController>(shared_from_this());
    auto start = KSContentAction::actionWithTitle(text("wlanStartPairingBtnTitle"), KSContentActionTypePrimary, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self || (self->viewModel && self->viewModel->isPairingProcessRunning())) return;
        KSAnalytics::sharedInstance()->reportAction("PlusButtonsPressed", self->analyticsState());
        if (self->viewModel) self->viewModel->confirmInitiationOfPairingProcess();
    });
    start->enabled = !(viewModel && viewModel->isPairingProcessRunning());
    return {start};
}

void KSMZInteractivePairingViewController::onBackDidPress() {
    if (!viewModel) return;
    auto delegate = viewModel->delegate.lock();
    if (delegate && delegate->respondsToWizardNavigation(KSWizardNavigationCall::Back))
        delegate->wizardNavigationBackDidPress();
}

void KSMZInteractivePairingViewController::onCancelDidPress() {
    KSAnalytics::sharedInstance()->reportAction("Cancel", analyticsState());
    if (!viewModel) return;
    auto delegate = viewModel->delegate.lock();
    if (delegate && delegate->respondsToWizardNavigation(KSWizardNavigationCall::Cancel))
        delegate->wizardNavigationCancelDidPress();
}

void KSMZInteractivePairingViewController::onInfoDidPress() {
    KSAnalytics::sharedInstance()->reportAction("WhatIsPairing", analyticsState());
    if (!viewModel) return;
    if (auto delegate = viewModel->delegate.lock()) delegate->interactivePairingInformationDidPress();
}

}  // namespace kestrune
