#pragma once
// Questions asked in an overlay before a flow goes on.
// - KSConfirmationViewCoordinator: a question with a top and a bottom styled button; a press reports the
//   descriptor's analytics action, hides the overlay and then calls finishFlow with the pressed descriptor.
//   confirmationWithPresenterViewController() builds the stop-installation question ("Continue" on top,
//   "Stop" below) as a child of a parent coordinator.
// - KSConfirmationDialogCoordinator: a small dialog with a title, a description and up to two buttons
//   (a null button text hides that button); finishFlow(true) for confirm, (false) for cancel, after the hide.
//
//   KSConfirmationViewCoordinator::confirmationWithPresenterViewController(screen, self,
//       "MeshelInstallation/CancelInstallationConfirmation", [weakSelf] { ... stop the installation ... });
//
// Both ask once the way to present is free (another question, a loader or a screen change in the way waits
// first), and both end with no answer when the screen they ask over leaves for good: the question goes with it.
//
// Trap: finishFlow runs after the overlay is gone, so the parent may present something else at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

using KSButtonDescriptor = std::shared_ptr<KSRoundCornersButtonDescriptor>;

class KSConfirmationViewModel {
public:
    KSConfirmationViewModel(std::string question, KSButtonDescriptor top, KSButtonDescriptor bottom,
                            std::function<void(const KSButtonDescriptor&)> pressHandler)
        : question(std::move(question)), topButtonDescriptor(std::move(top)), bottomButtonDescriptor(std::move(bottom)),
          pressHandler(std::move(pressHandler)) {}
    const std::string question;
    const KSButtonDescriptor topButtonDescriptor;
    const KSButtonDescriptor bottomButtonDescriptor;
    const std::function<void(const KSButtonDescriptor&)> pressHandler;
};

class KSConfirmationViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSConfirmationViewController() { setDebugName("KSConfirmationViewController"); }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    void setAnalyticsState(std::optional<std::string> state) { analyticsState_ = std::move(state); }
    /// The top and bottom buttons' actions: the press of that button's descriptor.
    void onTopDidPress();
    void onBottomDidPress();
    /// Reports the descriptor's analytics action in this screen's state, then hands it to the press handler.
    void handlePressWithDescriptor(const KSButtonDescriptor& descriptor);

    std::shared_ptr<KSConfirmationViewModel> viewModel;
    std::shared_ptr<platform::Label> questionLabel() const { return questionLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> topButton() const { return topButton_.lock(); }
    std::shared_ptr<KSRoundCornersButton> bottomButton() const { return bottomButton_.lock(); }

private:
    std::optional<std::string> analyticsState_;
    std::weak_ptr<platform::Label> questionLabel_;
    std::weak_ptr<KSRoundCornersButton> topButton_;
    std::weak_ptr<KSRoundCornersButton> bottomButton_;
};

class KSConfirmationViewCoordinator : public KSBaseCoordinator {
public:
    KSConfirmationViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter, std::string question,
                                  KSButtonDescriptor top, KSButtonDescriptor bottom,
                                  std::optional<std::string> analyticsState)
        : viewPresenter(std::move(viewPresenter)), question(std::move(question)), topButtonDescriptor(std::move(top)),
          bottomButtonDescriptor(std::move(bottom)), analyticsState(std::move(analyticsState)) {}

    void start() override;

    /// The stop-installation question over `presenterViewController`, run as a child of `baseCoordinator`.
    static void confirmationWithPresenterViewController(const std::shared_ptr<platform::ViewController>& presenterViewController,
                                                        const std::shared_ptr<KSBaseCoordinator>& baseCoordinator,
                                                        std::optional<std::string> analyticsState,
                                                        std::function<void()> onConfirmedAction);

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::string question;
    const KSButtonDescriptor topButtonDescriptor;
    const KSButtonDescriptor bottomButtonDescriptor;
    const std::optional<std::string> analyticsState;
    /// Called once: with the pressed button's descriptor after the hide, or with null when the screen that asked
    /// left for good before an answer (the question goes with it).
    std::function<void(const KSButtonDescriptor&)> finishFlow;
    /// Set for a question whose answer starts a change (an unpair): when the flow begins to end while the question
    /// hides after a press, finishFlow runs at once rather than after the hide, so that what the user confirmed
    /// is still sent (KSConfirmedChange). Other questions keep their answer until the hide has ended.
    bool answerSentWhenTheFlowEnds = false;

private:
    void answer(const KSButtonDescriptor& pressed);
    bool answered_ = false;
};

class KSConfirmationDialogConfigurator {
public:
    KSConfirmationDialogConfigurator(std::optional<std::string> title, std::optional<std::string> descriptionText,
                                     std::optional<std::string> confirmButtonText,
                                     std::optional<std::string> cancelButtonText,
                                     std::optional<std::string> analyticsState)
        : title(std::move(title)), descriptionText(std::move(descriptionText)),
          confirmButtonText(std::move(confirmButtonText)), cancelButtonText(std::move(cancelButtonText)),
          analyticsState(std::move(analyticsState)) {}
    const std::optional<std::string> title;
    const std::optional<std::string> descriptionText;
    const std::optional<std::string> confirmButtonText;
    const std::optional<std::string> cancelButtonText;
    const std::optional<std::string> analyticsState;
};

class KSConfirmationDialogViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSConfirmationDialogViewController() { setDebugName("KSConfirmationDialogViewController"); }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override {
        return confirmationDialogConfigurator ? confirmationDialogConfigurator->analyticsState : std::nullopt;
    }
    void onConfirmDidPress();
    void onCancelDidPress();

    std::shared_ptr<KSConfirmationDialogConfigurator> confirmationDialogConfigurator;
    std::function<void(bool)> confirmationResultHandler;
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> descriptionLabel() const { return descriptionLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> confirmButton() const { return confirmButton_.lock(); }
    std::shared_ptr<KSRoundCornersButton> cancelButton() const { return cancelButton_.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> descriptionLabel_;
    std::weak_ptr<KSRoundCornersButton> confirmButton_;
    std::weak_ptr<KSRoundCornersButton> cancelButton_;
};

class KSConfirmationDialogCoordinator : public KSBaseCoordinator {
public:
    KSConfirmationDialogCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                    std::shared_ptr<KSConfirmationDialogConfigurator> configurator)
        : viewPresenter(std::move(viewPresenter)), configurator(std::move(configurator)) {}
    void start() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSConfirmationDialogConfigurator> configurator;
    /// Called once: true for confirm, false for cancel (both after the hide), and false when the screen that
    /// asked left for good before an answer.
    std::function<void(bool)> finishFlow;

private:
    void answer(bool confirmed);
    bool answered_ = false;
};

}  // namespace kestrune
