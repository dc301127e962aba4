#include "flows/booster/wizard/KSHXWizardStepCoordinator.h"

#include "flows/booster/status/KSHXLEDBehaviourViewCoordinator.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

std::shared_ptr<KSBaseCoordinator> KSHXRunLEDBehaviour(KSBaseCoordinator& parent,
                                                       const std::shared_ptr<platform::ViewController>& screen,
                                                       const std::string& analyticsState) {
    if (!screen) return nullptr;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(screen);
    auto led = std::make_shared<KSHXLEDBehaviourViewCoordinator>(presenter, analyticsState);
    std::weak_ptr<KSBaseCoordinator> weakParent = parent.shared_from_this();
    std::weak_ptr<KSHXLEDBehaviourViewCoordinator> weakLED = led;
    led->finishFlow = [weakParent, weakLED] {
        auto owner = weakParent.lock();
        auto child = weakLED.lock();
        if (owner && child) owner->removeChildCoordinator(child);
    };
    parent.addChildCoordinator(led);
    led->start();
    return led;
}

void KSHXWizardStepCoordinator::start() {
    auto weak = weakFromThisAs<KSHXWizardStepCoordinator>();
    container_ = KSSwipableContainerViewController::makeSwipableContainerViewController();
    container_->onSwipeToBackDidOccur = [weak] {
        // The swipe has already taken the screen away.
        if (auto self = weak.lock()) self->finish(KSMZWizardStepResultBack);
    };
    screen_ = makeScreen();
    if (!screen_) return;
    screen_->delegate = std::static_pointer_cast<KSHXWizardStepCoordinator>(shared_from_this());
    container_->embedContentViewController(screen_);
    if (viewPresenter) viewPresenter->showViewController(container_);
}

void KSHXWizardStepCoordinator::finish(std::uint64_t result) {
    auto keep = shared_from_this();
    if (finishFlow) {
        auto callback = finishFlow;
        callback(result);
    }
}

void KSHXWizardStepCoordinator::wizardNavigationBackDidPress() {
    auto weak = weakFromThisAs<KSHXWizardStepCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        if (auto self = weak.lock()) self->finish(KSMZWizardStepResultBack);
    });
}

void KSHXWizardStepCoordinator::wizardNavigationNextDidPress() { runStep(makeNextStep()); }

void KSHXWizardStepCoordinator::wizardNavigationCancelDidPress() {
    std::shared_ptr<platform::ViewController> over =
        confirmsOverContainer() ? std::static_pointer_cast<platform::ViewController>(container_)
                                : std::static_pointer_cast<platform::ViewController>(screen_);
    auto weak = weakFromThisAs<KSHXWizardStepCoordinator>();
    KSConfirmationViewCoordinator::confirmationWithPresenterViewController(
        over, shared_from_this(), std::string(kCancelInstallationState), [weak] {
            // Nothing is hidden here: the wizard's root dismisses the whole wizard.
            if (auto self = weak.lock()) self->finish(KSMZWizardStepResultCloseWizard);
        });
}

void KSHXWizardStepCoordinator::runStep(const std::shared_ptr<KSHXWizardStepCoordinator>& step) {
    if (!step) return;
    auto weak = weakFromThisAs<KSHXWizardStepCoordinator>();
    std::weak_ptr<KSHXWizardStepCoordinator> weakStep = step;
    step->finishFlow = [weak, weakStep](std::uint64_t result) {
        auto self = weak.lock();
        auto step = weakStep.lock();
        if (!self || !step) return;
        self->removeChildCoordinator(step);
        if (result == KSMZWizardStepResultCloseWizard) self->finish(KSMZWizardStepResultCloseWizard);
    };
    addChildCoordinator(step);
    step->start();
}

void KSHXWizardStepCoordinator::runChild(const std::shared_ptr<KSCoordinator>& child,
                                         const std::function<void(std::function<void()>)>& setFinishFlow) {
    if (!child) return;
    auto weak = weakFromThisAs<KSHXWizardStepCoordinator>();
    std::weak_ptr<KSCoordinator> weakChild = child;
    if (setFinishFlow) {
        setFinishFlow([weak, weakChild] {
            auto self = weak.lock();
            auto child = weakChild.lock();
            if (self && child) self->removeChildCoordinator(child);
        });
    }
    addChildCoordinator(child);
    child->start();
}

std::shared_ptr<KSViewPresenterProtocol> KSHXWizardStepCoordinator::modalPresenterOverContent() const {
    return KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(screen_);
}

void KSHXWizardStepCoordinator::runLEDBehaviour() { KSHXRunLEDBehaviour(*this, screen_, kLEDBehaviourState); }

}  // namespace kestrune
