#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"

#include "ui/KSConfirmedChange.h"

#include "gateway/KSBind.h"
#include "platform/foundation/DispatchQueue.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
constexpr const char* kUnknownState = "UNKNOWN";
}

void KSMZConfigurationResolverViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 700});
    auto icon = std::make_shared<platform::ImageView>();
    icon->setFrame(platform::Rect{24, 24, 48, 48});
    icon->setAccessibilityIdentifier("severityIcon");
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{24, 88, 327, 30});
    title->setNumberOfLines(0);
    title->setAccessibilityIdentifier("issueTitle");
    auto details = std::make_shared<platform::Label>();
    details->setFrame(platform::Rect{24, 128, 327, 160});
    details->setNumberOfLines(0);
    details->setAccessibilityIdentifier("issueDetails");
    auto learnMore = std::make_shared<KSInfoButton>();
    learnMore->setFrame(platform::Rect{24, 300, 327, 44});
    learnMore->setAccessibilityIdentifier("bandSteeringButton");
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{icon, title, details, learnMore})
        root->addSubview(view);
    std::weak_ptr<KSMZConfigurationResolverViewController> weakSelf =
        std::static_pointer_cast<KSMZConfigurationResolverViewController>(shared_from_this());
    learnMore->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control&) {
        if (auto self = weakSelf.lock()) self->learnMoreButtonDidPress();
    });
    hiddenSteeringBandButtonConstraint_ = platform::LayoutConstraint::make("hiddenSteeringBandButton", 0, learnMore);

    backBarButtonItem_ = KSBarButtonItem::make();
    backBarButtonItem_->setAccessibilityIdentifier("back");
    backBarButtonItem_->setAction([weakSelf](platform::BarButtonItem&) {
        if (auto self = weakSelf.lock()) self->backButtonDidPress();
    });
    cancelBarButtonItem_ = KSBarButtonItem::make();
    cancelBarButtonItem_->setAccessibilityIdentifier("cancel");
    cancelBarButtonItem_->setAction([weakSelf](platform::BarButtonItem&) {
        if (auto self = weakSelf.lock()) self->cancelButtonDidPress();
    });
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(backBarButtonItem_);
    navigationItem()->setRightBarButtonItem(cancelBarButtonItem_);

    titleLabel_ = title;
    detailsLabel_ = details;
    severityIconImageView_ = icon;
    learnMoreButton_ = learnMore;
    setView(root);
}

void KSMZConfigurationResolverViewController::viewDidLoad() {
    setTitle(KSCommonViewControllersFactory::localizedString("configResolverVCTitle"));
    backBarButtonItem_->setTitle(KSCommonViewControllersFactory::localizedString("txtBack"));
    cancelBarButtonItem_->setTitle(KSCommonViewControllersFactory::localizedString("txtCancel"));
    if (auto button = learnMoreButton()) {
        button->setTitle(KSCommonViewControllersFactory::localizedString("configResolverBandSteeringBtnTitle"),
                         platform::kControlStateNormal);
    }
    if (!viewModel) return;
    if (auto label = titleLabel()) label->setText(viewModel->title());
    if (auto label = detailsLabel()) label->setText(viewModel->details());
    if (auto icon = severityIconImageView()) icon->setImage(viewModel->severityIcon());
}

void KSMZConfigurationResolverViewController::viewDidLayoutSubviews() {
    const bool shown = viewModel && viewModel->showBandSteeringButton();
    if (hiddenSteeringBandButtonConstraint_) hiddenSteeringBandButtonConstraint_->setActive(!shown);
    // The active constraint collapses the link; the headless layout has no height to collapse, so hide it too.
    if (auto button = learnMoreButton()) button->setHidden(!shown);
}

void KSMZConfigurationResolverViewController::viewDidAppear(bool) {
    KSAnalytics::sharedInstance()->reportState(analyticsState());
}

std::optional<std::string> KSMZConfigurationResolverViewController::analyticsState() const {
    if (!viewModel || !viewModel->configurationIssue()) return std::string(kUnknownState);
    return viewModel->configurationIssue()->analyticsState();
}

std::vector<std::shared_ptr<KSContentAction>> KSMZConfigurationResolverViewController::actions() {
    std::weak_ptr<KSMZConfigurationResolverViewController> weakSelf =
        std::static_pointer_cast<KSMZConfigurationResolverViewController>(shared_from_this());
    std::vector<std::shared_ptr<KSContentAction>> out;
    auto fix = KSContentAction::actionWithTitle(viewModel ? viewModel->actionButtonTitle().value_or("") : "",
                                                KSContentActionTypePrimary, [weakSelf] {
                                                    if (auto self = weakSelf.lock()) self->fixButtonDidPress();
                                                });
    fix->enabled = !fixing_;
    out.push_back(fix);
    if (viewModel && viewModel->hasSkipButton()) {
        out.push_back(KSContentAction::actionWithTitle(KSCommonViewControllersFactory::localizedString("txtSkip"),
                                                       KSContentActionTypeSecondary, [weakSelf] {
                                                           if (auto self = weakSelf.lock()) self->skipButtonDidPress();
                                                       }));
    }
    return out;
}

void KSMZConfigurationResolverViewController::reportAction(const std::optional<std::string>& action) const {
    KSAnalytics::sharedInstance()->reportAction(action, analyticsState());
}

void KSMZConfigurationResolverViewController::setFixing(bool fixing) {
    if (fixing_ == fixing) return;
    fixing_ = fixing;
    // The container builds the buttons anew.
    if (auto container = std::dynamic_pointer_cast<KSContentActionsConsumer>(parentViewController()))
        container->refreshContentActions();
}

void KSMZConfigurationResolverViewController::fixButtonDidPress() {
    if (!viewModel || fixing_) return;  // a fix confirmed is not offered again while it runs
    reportAction(viewModel->actionButtonAnalyticsAction());
    if (!viewModel->needsConfirmation()) return startResolving();
    auto d = delegate.lock();
    if (!d) return;
    setFixing(true);
    auto self = std::static_pointer_cast<KSMZConfigurationResolverViewController>(shared_from_this());
    d->configurationResolverConfirmationRequiredWithCompletion(
        ks_bindWeak(self, [](KSMZConfigurationResolverViewController& screen, bool confirmed) {
            if (confirmed) return screen.startResolving();
            screen.setFixing(false);
        }));
}

void KSMZConfigurationResolverViewController::startResolving() {
    auto d = delegate.lock();
    if (!d || !viewModel) return setFixing(false);
    setFixing(true);
    // Held strongly until the wait is over: the delegate hears of the end even if the screen went meanwhile.
    auto self = std::static_pointer_cast<KSMZConfigurationResolverViewController>(shared_from_this());
    // Pressed, the fix is confirmed: it leaves once the activity overlay is up, or at once when the flow begins to
    // end first (the flow's end then waits for its answer). It runs in the flow it was pressed in.
    auto fix = KSConfirmedChange::make([self] { self->sendFix(); });
    pendingFix_ = fix;
    d->configurationResolverWillStartResolvingIssueWithCompletion([fix] { fix->send(); });
}

void KSMZConfigurationResolverViewController::sendFix() {
    pendingFix_ = nullptr;
    auto model = viewModel;
    if (!model) return setFixing(false);
    auto self = std::static_pointer_cast<KSMZConfigurationResolverViewController>(shared_from_this());
    // The wait after the fix, and what follows it, only while the flow runs.
    model->fixIssueWithCompletionHandler(ks_bindScoped([self] {
        platform::DispatchQueue::main()->after(kSettleDelay, ks_bindScoped([self] {
            self->setFixing(false);  // for an issue the check finds again, the screen stays
            if (auto d = self->delegate.lock()) d->configurationResolverDidFinishResolvingIssue();
        }));
    }));
}

void KSMZConfigurationResolverViewController::skipButtonDidPress() {
    reportAction(std::string("Skip"));
    if (viewModel) viewModel->skip();
    if (auto d = delegate.lock()) d->configurationResolverDidSkipResolvingIssue();
}

void KSMZConfigurationResolverViewController::backButtonDidPress() {
    auto d = delegate.lock();
    if (d && d->respondsToWizardNavigation(KSWizardNavigationCall::Back)) d->wizardNavigationBackDidPress();
}

void KSMZConfigurationResolverViewController::cancelButtonDidPress() {
    reportAction(std::string("Cancel"));
    auto d = delegate.lock();
    if (d && d->respondsToWizardNavigation(KSWizardNavigationCall::Cancel)) d->wizardNavigationCancelDidPress();
}

void KSMZConfigurationResolverViewController::learnMoreButtonDidPress() {
    reportAction(std::string("WhatIsBandSteering"));
    if (auto d = delegate.lock()) d->configurationResolverLearnMoreDidPress();
}

}  // namespace kestrune
