/*
 * Builds overlay hosts and the error screen, and drives the coordinator that shows one over a
 * presenting screen. `runAsChild` wires a coordinator into its parent and starts it. `start` puts
 * the error screen inside an overlay and waits until the way is free. A button press goes through
 * the two delegate calls, where the action's hiding policy decides when the handler runs and when
 * `finishFlow` takes the coordinator out of its parent.
 */
#include "ui/KSOverlayViewController.h"

#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

// --- overlay ---

std::shared_ptr<KSOverlayViewController> KSOverlayViewController::makeInstanceWithConfigurator(
    std::shared_ptr<KSOverlayViewControllerConfigurator> configurator) {
    // The configurator is stored as given, even when null.
    auto overlay = std::make_shared<KSOverlayViewController>(configurator);
    overlay->setDebugName("KSOverlayViewController");
    // A null configurator or a colour set to nullopt both give a clear background; an untouched
    // configurator gives black at alpha 0.4.
    const auto color = configurator ? configurator->backgroundColor() : std::nullopt;
    // Touching `view()` loads the view here, so `viewDidLoad` (tap recognizer, child embedding)
    // has already run when the modal styles are set.
    overlay->view()->setBackgroundColor(color.value_or(platform::Color::clear()));
    overlay->setModalPresentationStyle(platform::ModalPresentationStyle::OverCurrentContext);
    overlay->setModalTransitionStyle(platform::ModalTransitionStyle::CrossDissolve);
    return overlay;
}

std::shared_ptr<KSOverlayViewController> KSOverlayViewController::makeInstanceWithChildViewController(
    std::shared_ptr<platform::ViewController> child) {
    return makeInstanceWithConfigurator(std::make_shared<KSOverlayViewControllerConfigurator>(std::move(child)));
}

void KSOverlayViewController::viewDidLoad() {
    // Captured weakly so the recognizer, held by the view, does not keep its own controller alive.
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    view()->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>([weakSelf](auto&) {
        if (auto self = std::dynamic_pointer_cast<KSOverlayViewController>(weakSelf.lock())) self->tapDidOccur();
    }));
    // Only a configurator with a child gets one embedded; otherwise the overlay is an empty tinted
    // host.
    if (configurator && configurator->childViewController) {
        ks_addChildViewController(shared_from_this(), configurator->childViewController);
    }
}

void KSOverlayViewController::tapDidOccur() {
    if (!tapOnBackgroundDidOccur) return;
    // Copied before the call so the callback can clear or replace `tapOnBackgroundDidOccur` while
    // it is running.
    auto callback = tapOnBackgroundDidOccur;
    callback();
}

// --- error screen ---

void KSErrorScreenViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto title = std::make_shared<platform::Label>();
    auto details = std::make_shared<platform::Label>();
    auto stack = std::make_shared<platform::StackView>();
    title->setAccessibilityIdentifier("errorTitle");
    title->setFont(platform::Font{"Kestrune Sans", 20, true});
    details->setAccessibilityIdentifier("errorDetails");
    details->setNumberOfLines(0);
    stack->setAccessibilityIdentifier("buttons");
    stack->setSpacing(8);
    root->addSubview(title);
    root->addSubview(details);
    root->addSubview(stack);
    // Made here but only activated in `viewDidLayoutSubviews`, and only when there are no actions,
    // to collapse the empty button column.
    zeroHeight_ = platform::LayoutConstraint::make("buttonsZeroHeight", 0, stack);
    // Held weakly: the root view's hierarchy owns the labels and the stack.
    titleLabel_ = title;
    detailsLabel_ = details;
    stackView_ = stack;
    setView(root);
}

void KSErrorScreenViewController::viewDidLoad() { setupContent(); }

void KSErrorScreenViewController::setupContent() {
    // Without a descriptor the labels stay empty and no buttons are made.
    if (!errorDescriptor) return;
    if (auto label = errorTitleLabel()) label->setText(errorDescriptor->title);
    if (auto label = errorDetailsLabel()) label->setText(errorDescriptor->details);
    auto stack = stackView();
    if (!stack) return;
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    const auto actions = errorDescriptor->actions();
    for (std::size_t index = 0; index < actions.size(); ++index) {
        // Type primary gets the primary style; any other type gets the secondary style.
        auto button = KSRoundCornersButton::makeButtonWithStyle(
            actions[index]->type == KSContentActionTypePrimary ? KSButtonStylePrimary : KSButtonStyleSecondary);
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The tag carries the action's index, which `actionButtonDidPress` reads back, so buttons
        // must be made in the order of `actions()`.
        button->setTag(static_cast<std::int64_t>(index));
        button->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control& control) {
            if (auto self = std::dynamic_pointer_cast<KSErrorScreenViewController>(weakSelf.lock())) {
                self->actionButtonDidPress(static_cast<platform::Button&>(control));
            }
        });
        button->setTitle(actions[index]->title, platform::kControlStateNormal);
        platform::LayoutConstraint::make("height", 48, button)->setActive(true);
        stack->addArrangedSubview(button);
    }
}

void KSErrorScreenViewController::viewDidLayoutSubviews() {
    // Runs on every layout pass and is never deactivated here, so the buttons column stays
    // collapsed once there were no actions.
    if (zeroHeight_ && (!errorDescriptor || errorDescriptor->actions().empty())) zeroHeight_->setActive(true);
}

// Reports on every appearance, with whatever state was set (possibly nullopt).
void KSErrorScreenViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState_); }

void KSErrorScreenViewController::actionButtonDidPress(platform::Button& button) {
    if (!errorDescriptor) return;
    const auto actions = errorDescriptor->actions();
    const auto index = button.tag();
    // Tags outside the current list are ignored, e.g. tag 2 when there are two actions (valid tags
    // 0 and 1).
    if (index < 0 || index >= static_cast<std::int64_t>(actions.size())) return;
    auto action = actions[static_cast<std::size_t>(index)];
    // With a live delegate, the handler waits until the delegate calls completion (after a hide,
    // for HideBeforeHandler). Without a delegate, the handler runs at once and nothing hides.
    if (auto d = delegate.lock()) {
        // Held weakly so the pending completion does not keep the coordinator alive through the
        // hide.
        std::weak_ptr<KSErrorScreenViewControllerDelegate> weakDelegate = d;
        d->errorScreenWillHandleAction(action, [action, weakDelegate] {
            // The hide may end after the flow has ended and its coordinators have gone: then nothing runs.
            auto delegate = weakDelegate.lock();
            if (!delegate) return;
            if (action->actionHandler) action->actionHandler();
            delegate->errorScreenDidHandleAction(action);
        });
    } else if (action->actionHandler) {
        action->actionHandler();
    }
}

// --- error coordinator ---

std::shared_ptr<KSOverlayErrorCoordinator> KSOverlayErrorCoordinator::runAsChild(
    KSBaseCoordinator& parent, std::shared_ptr<KSErrorScreenDescriptor> errorDescriptor,
    const std::shared_ptr<platform::ViewController>& presentingScreen, std::optional<std::string> analyticsState,
    std::shared_ptr<KSFlowScope> launch) {
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(presentingScreen);
    // An explicit launch wins. Otherwise the parent's own scope is used, but only when the
    // presenting screen belongs to no flow scope. If neither applies, no scope is set on the
    // presenter here.
    if (!launch && !KSFlowScope::ofScreen(presentingScreen.get())) launch = parent.ownFlowScope();
    if (launch) presenter->setFlowScope(std::move(launch));
    auto overlay = std::make_shared<KSOverlayErrorCoordinator>(std::move(errorDescriptor), presenter,
                                                               std::move(analyticsState));
    // Both captures are weak, so `finishFlow`, a member of the overlay coordinator, keeps neither
    // the parent nor the coordinator itself alive.
    std::weak_ptr<KSBaseCoordinator> weakParent = parent.shared_from_this();
    std::weak_ptr<KSOverlayErrorCoordinator> weakOverlay = overlay;
    overlay->finishFlow = [weakParent, weakOverlay] {
        auto owner = weakParent.lock();
        auto child = weakOverlay.lock();
        if (owner && child) owner->removeChildCoordinator(child);
    };
    // The coordinator joins the parent before `start`, so a finish that happens during `start`
    // still finds it there to remove.
    parent.addChildCoordinator(overlay);
    overlay->start();
    return overlay;
}

void KSOverlayErrorCoordinator::start() {
    errorScreen_ = KSCommonViewControllersFactory::errorViewController();
    // Without an error screen or a presenter, nothing shows and `finishFlow` is never called.
    if (!errorScreen_ || !viewPresenter) return;
    auto self = std::static_pointer_cast<KSOverlayErrorCoordinator>(shared_from_this());
    std::weak_ptr<KSOverlayErrorCoordinator> weakSelf = self;
    errorScreen_->errorDescriptor = errorDescriptor;
    // The screen holds its delegate weakly, so this back-reference forms no cycle with
    // `errorScreen_`.
    errorScreen_->delegate = self;
    errorScreen_->setAnalyticsState(analyticsState);
    auto overlay = KSOverlayViewController::makeInstanceWithChildViewController(errorScreen_);
    overlay_ = overlay;
    // The background tap is wired only when the descriptor allows it; a tap then hides the overlay
    // and finishes at once.
    if (errorDescriptor && errorDescriptor->allowTapBackgroundToDismiss) {
        overlay->tapOnBackgroundDidOccur = [weakSelf] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->viewPresenter->hideViewController();
            self->finish();
        };
    }
    showWhenTheWayIsFree();
}

void KSOverlayErrorCoordinator::showWhenTheWayIsFree() {
    // Weak captures keep the pending wait from extending the life of the coordinator or the
    // screen.
    auto weakSelf = weakFromThisAs<KSOverlayErrorCoordinator>();
    std::weak_ptr<KSErrorScreenViewController> weakScreen = errorScreen_;
    // Another screen up (a question the user has not answered yet), the screen below still sliding or covered by
    // a push: the overlay waits for it, as long as this coordinator runs. The screen to show it on gone for good
    // (before or while the overlay is up): nothing would ever end this step; it ends now.
    viewPresenter->showViewControllerWhenTheWayIsFree(
        overlay_, errorDescriptor ? errorDescriptor->presentErrorScreenAnimated : true,
        [weakScreen] {
            // Forces a layout of the error screen, which runs `viewDidLayoutSubviews` and
            // collapses the button column when there are no actions.
            if (auto screen = weakScreen.lock()) screen->view()->layoutIfNeeded();
        },
        [weakSelf] {
            // Reached when the presenting screen is gone for good: the coordinator finishes and
            // leaves its parent.
            if (auto self = weakSelf.lock()) self->finish();
        });
}

void KSOverlayErrorCoordinator::errorScreenWillHandleAction(const std::shared_ptr<KSErrorScreenAction>& action,
                                                            std::function<void()> completion) {
    // Only HideBeforeHandler hides first. The completion, which is the handler followed by
    // `errorScreenDidHandleAction`, runs once the hide ends.
    if (action && action->hidingPolicy == KSErrorScreenActionHidingPolicyHideBeforeHandler) {
        viewPresenter->hideViewControllerAnimated(action->hideWithAnimation, std::move(completion));
        return;
    }
    // Every other policy runs the completion at once, with the overlay still shown.
    if (completion) completion();
}

void KSOverlayErrorCoordinator::errorScreenDidHandleAction(const std::shared_ptr<KSErrorScreenAction>& action) {
    // A null action is treated as HideBeforeHandler, so it only finishes.
    const auto policy = action ? action->hidingPolicy : KSErrorScreenActionHidingPolicyHideBeforeHandler;
    switch (policy) {
        case KSErrorScreenActionHidingPolicyHideBeforeHandler:
            // The overlay was already hidden in `errorScreenWillHandleAction`.
            finish();
            break;
        case KSErrorScreenActionHidingPolicyHideAfterHandler:
            // The hide is started with no completion, and `finish` runs right away, before the
            // hide has ended.
            viewPresenter->hideViewControllerAnimated(action->hideWithAnimation, nullptr);
            finish();
            break;
        case KSErrorScreenActionHidingPolicyKeepShown:
            // The overlay stays up and the coordinator stays among its parent's children.
            break;
        default:
            finish();
            break;
    }
}

void KSOverlayErrorCoordinator::finish() {
    if (!finishFlow) return;
    // Copied before the call, because `finishFlow` removes this coordinator from its parent and
    // the stored function must not be the one running if the coordinator is released.
    auto callback = finishFlow;
    callback();
}

}  // namespace kestrune
