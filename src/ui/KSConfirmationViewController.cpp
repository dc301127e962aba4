/*
 * Builds the two-button confirmation screen and the confirmation dialog, and the coordinators that
 * show each one as an overlay and turn a press into one finishFlow call. The screens build their
 * views in loadView and fill them from a view model or configurator in viewDidLoad. They report
 * their analytics state on appear and an action on each press, then hand the press to a handler
 * the coordinator set. Each coordinator hides the overlay before it answers, and a flag lets
 * finishFlow run at most once, whether the answer comes from a press or from the screen leaving
 * without one.
 */
#include "ui/KSConfirmationViewController.h"

#include "support/KSAnalytics.h"
#include "support/KSText.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSConfirmedChange.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

namespace {
// Every button starts in the primary style, and callers restyle afterwards. The action holds the
// controller weakly, so the button does not keep its controller alive, and a press after the
// controller is gone does nothing.
std::shared_ptr<KSRoundCornersButton> addButton(platform::View& root, const char* id,
                                                const std::weak_ptr<platform::ViewController>& weakSelf,
                                                std::function<void(platform::ViewController&)> press) {
    auto button = KSRoundCornersButton::makeButtonWithStyle(KSButtonStylePrimary);
    button->setAccessibilityIdentifier(id);
    button->addAction(platform::ControlEvent::TouchUpInside, [weakSelf, press](platform::Control&) {
        if (auto self = weakSelf.lock()) press(*self);
    });
    root.addSubview(button);
    return button;
}
}  // namespace

// --- confirmation screen ---

void KSConfirmationViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto label = std::make_shared<platform::Label>();
    label->setAccessibilityIdentifier("question");
    label->setNumberOfLines(0);
    root->addSubview(label);
    questionLabel_ = label;
    // weak_from_this needs the controller to be owned by a shared_ptr, which the factory's
    // make_shared makers provide.
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    topButton_ = addButton(*root, "topButton", weakSelf, [](platform::ViewController& vc) {
        // The static_cast holds because weakSelf refers to this very controller.
        static_cast<KSConfirmationViewController&>(vc).onTopDidPress();
    });
    bottomButton_ = addButton(*root, "bottomButton", weakSelf, [](platform::ViewController& vc) {
        static_cast<KSConfirmationViewController&>(vc).onBottomDidPress();
    });
    setView(root);
}

void KSConfirmationViewController::viewDidLoad() {
    // Without a view model, the label stays empty and both buttons stay primary and untitled.
    if (!viewModel) return;
    if (auto label = questionLabel()) label->setText(viewModel->question);
    const std::pair<std::shared_ptr<KSRoundCornersButton>, KSButtonDescriptor> pairs[] = {
        {topButton(), viewModel->topButtonDescriptor}, {bottomButton(), viewModel->bottomButtonDescriptor}};
    for (const auto& [button, descriptor] : pairs) {
        // A missing button or null descriptor is skipped. For example, a null bottom descriptor
        // leaves the bottom button untitled and primary.
        if (!button || !descriptor) continue;
        button->setTitle(descriptor->title(), platform::kControlStateNormal);
        button->applyStyle(descriptor->style());
    }
}

void KSConfirmationViewController::viewDidAppear(bool) {
    // An empty analytics state is not reported.
    if (ks_isNotEmpty(analyticsState_)) KSAnalytics::sharedInstance()->reportState(analyticsState_);
}

void KSConfirmationViewController::onTopDidPress() {
    if (viewModel) handlePressWithDescriptor(viewModel->topButtonDescriptor);
}

void KSConfirmationViewController::onBottomDidPress() {
    if (viewModel) handlePressWithDescriptor(viewModel->bottomButtonDescriptor);
}

void KSConfirmationViewController::handlePressWithDescriptor(const KSButtonDescriptor& descriptor) {
    // A null descriptor is ignored entirely: no analytics and no handler.
    if (!descriptor) return;
    // The action is reported before the handler runs, so it is recorded even when the handler ends
    // the flow.
    KSAnalytics::sharedInstance()->reportAction(descriptor->analyticsAction(), analyticsState_);
    if (viewModel && viewModel->pressHandler) viewModel->pressHandler(descriptor);
}

// --- confirmation coordinator ---

void KSConfirmationViewCoordinator::start() {
    // The press handler holds the coordinator weakly, so the view model does not keep its
    // coordinator alive.
    auto weakSelf = weakFromThisAs<KSConfirmationViewCoordinator>();
    auto model = std::make_shared<KSConfirmationViewModel>(
        question, topButtonDescriptor, bottomButtonDescriptor, [weakSelf](const KSButtonDescriptor& pressed) {
            auto self = weakSelf.lock();
            // Presses after the step has answered are ignored.
            if (!self || self->answered_) return;
            auto answer = [weakSelf, pressed] {
                if (auto self = weakSelf.lock()) self->answer(pressed);
            };
            // By default the answer runs when the hide completes. Otherwise it is wrapped in a
            // KSConfirmedChange, and that change is sent when the hide completes.
            if (!self->answerSentWhenTheFlowEnds) {
                self->viewPresenter->hideViewControllerAnimated(true, answer);
                return;
            }
            auto change = KSConfirmedChange::make(answer);
            self->viewPresenter->hideViewControllerAnimated(true, [change] { change->send(); });
        });
    auto screen = KSCommonViewControllersFactory::confirmationViewController();
    // Without a screen or a presenter, nothing is shown and no answer is sent.
    if (!screen || !viewPresenter) return;
    screen->setAnalyticsState(analyticsState);
    screen->viewModel = model;
    // Asked once the way is free; the screen that asks leaving for good (popped, its flow ended) takes the
    // question with it, and the step ends without an answer.
    viewPresenter->showViewControllerWhenTheWayIsFree(KSOverlayViewController::makeInstanceWithChildViewController(screen),
                                                      true, nullptr, [weakSelf] {
                                                          // Leaving without a press answers nullptr. The
                                                          // answered flag makes this a no-op if a press
                                                          // already answered.
                                                          if (auto self = weakSelf.lock()) self->answer(nullptr);
                                                      });
}

void KSConfirmationViewCoordinator::answer(const KSButtonDescriptor& pressed) {
    // The flag is set before checking finishFlow, so later calls stay ignored even when no
    // callback was set. The local copy keeps the callable alive if finishFlow is reassigned or the
    // parent releases this coordinator during the call.
    if (answered_) return;
    answered_ = true;
    if (!finishFlow) return;
    auto finish = finishFlow;
    finish(pressed);
}

void KSConfirmationViewCoordinator::confirmationWithPresenterViewController(
    const std::shared_ptr<platform::ViewController>& presenterViewController,
    const std::shared_ptr<KSBaseCoordinator>& baseCoordinator, std::optional<std::string> analyticsState,
    std::function<void()> onConfirmedAction) {
    // Continue (top) is secondary, and Stop (bottom) is primary.
    auto top = std::make_shared<KSRoundCornersButtonDescriptor>(
        KSCommonViewControllersFactory::localizedString("txtConfirmationContinueTitle"), KSButtonStyleSecondary,
        "Continue");
    auto bottom = std::make_shared<KSRoundCornersButtonDescriptor>(
        KSCommonViewControllersFactory::localizedString("txtConfirmationStopTitle"), KSButtonStylePrimary, "Stop");
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(presenterViewController);
    auto confirmation = std::make_shared<KSConfirmationViewCoordinator>(
        presenter, KSCommonViewControllersFactory::localizedString("txtConfirmationQuestion"), top, bottom,
        std::move(analyticsState));
    std::weak_ptr<KSConfirmationViewCoordinator> weakConfirmation = confirmation;
    std::weak_ptr<KSBaseCoordinator> weakBase = baseCoordinator;
    confirmation->finishFlow = [bottom, onConfirmedAction, weakConfirmation, weakBase](const KSButtonDescriptor& pressed) {
        // The pressed descriptor is compared by pointer identity. Only the Stop press runs
        // onConfirmedAction, while Continue or leaving without an answer (null) does not.
        if (pressed == bottom && onConfirmedAction) onConfirmedAction();
        // Both captures are weak, so the callback neither keeps the parent alive nor forms a cycle
        // with the child it removes.
        if (auto base = weakBase.lock()) base->removeChildCoordinator(weakConfirmation.lock());
    };
    // With no parent the coordinator is still started, just not listed anywhere.
    if (baseCoordinator) baseCoordinator->addChildCoordinator(confirmation);
    confirmation->start();
}

// --- dialog ---

void KSConfirmationDialogViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto title = std::make_shared<platform::Label>();
    auto description = std::make_shared<platform::Label>();
    title->setAccessibilityIdentifier("dialogTitle");
    description->setAccessibilityIdentifier("dialogDescription");
    description->setNumberOfLines(0);
    root->addSubview(title);
    root->addSubview(description);
    titleLabel_ = title;
    descriptionLabel_ = description;
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    confirmButton_ = addButton(*root, "confirmButton", weakSelf, [](platform::ViewController& vc) {
        static_cast<KSConfirmationDialogViewController&>(vc).onConfirmDidPress();
    });
    cancelButton_ = addButton(*root, "cancelButton", weakSelf, [](platform::ViewController& vc) {
        static_cast<KSConfirmationDialogViewController&>(vc).onCancelDidPress();
    });
    // The confirm button stays primary, and the cancel button is restyled secondary.
    cancelButton_.lock()->applyStyle(KSButtonStyleSecondary);
    setView(root);
}

void KSConfirmationDialogViewController::viewDidLoad() {
    const auto& c = confirmationDialogConfigurator;
    // A null configurator clears both labels and hides both buttons.
    if (auto label = titleLabel()) label->setText(c ? c->title : std::nullopt);
    if (auto label = descriptionLabel()) label->setText(c ? c->descriptionText : std::nullopt);
    auto setUp = [](const std::shared_ptr<KSRoundCornersButton>& button, const std::optional<std::string>& text) {
        if (!button) return;
        // A button without text is hidden rather than shown untitled.
        button->setHidden(!text);
        if (text) button->setTitle(*text, platform::kControlStateNormal);
    };
    setUp(confirmButton(), c ? c->confirmButtonText : std::nullopt);
    setUp(cancelButton(), c ? c->cancelButtonText : std::nullopt);
}

// The state is reported on every appearance, without the empty check the confirmation screen
// makes.
void KSConfirmationDialogViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSConfirmationDialogViewController::onConfirmDidPress() {
    // The action word is reported before the handler runs. Cancel reports "Cancel" in the same
    // way.
    KSAnalytics::sharedInstance()->reportAction("OK", analyticsState());
    if (confirmationResultHandler) {
        // The handler is held locally so it stays valid even if it is replaced while it runs.
        auto handler = confirmationResultHandler;
        handler(true);
    }
}

void KSConfirmationDialogViewController::onCancelDidPress() {
    KSAnalytics::sharedInstance()->reportAction("Cancel", analyticsState());
    if (confirmationResultHandler) {
        auto handler = confirmationResultHandler;
        handler(false);
    }
}

void KSConfirmationDialogCoordinator::start() {
    auto dialog = KSCommonViewControllersFactory::confirmationDialogViewController();
    // Without a dialog or a presenter, nothing is shown and no answer is sent.
    if (!dialog || !viewPresenter) return;
    dialog->confirmationDialogConfigurator = configurator;
    auto overlay = KSOverlayViewController::makeInstanceWithChildViewController(dialog);
    auto weakSelf = weakFromThisAs<KSConfirmationDialogCoordinator>();
    dialog->confirmationResultHandler = [weakSelf](bool confirmed) {
        auto self = weakSelf.lock();
        // A press after answering is ignored. Otherwise the overlay is hidden first, and the
        // answer follows when the hide completes.
        if (!self || self->answered_) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weakSelf, confirmed] {
            if (auto self = weakSelf.lock()) self->answer(confirmed);
        });
    };
    viewPresenter->showViewControllerWhenTheWayIsFree(overlay, true, nullptr, [weakSelf] {
        if (auto self = weakSelf.lock()) self->answer(false);  // its screen left: no answer means no
    });
}

void KSConfirmationDialogCoordinator::answer(bool confirmed) {
    // This is the same once-only rule as the confirmation step: a press and the screen leaving
    // cannot both reach finishFlow.
    if (answered_) return;
    answered_ = true;
    if (!finishFlow) return;
    auto finish = finishFlow;
    finish(confirmed);
}

}  // namespace kestrune
