#pragma once
// Overlays and the error screen. An overlay is a full-screen, semi-transparent host presented over the
// current context (the screen below stays on screen) with a cross dissolve; it embeds one child screen and
// can report a tap on its background. The error screen shows a title, details and a column of buttons from a
// KSErrorScreenDescriptor; KSOverlayErrorCoordinator shows it in an overlay and applies each action's hiding
// policy.
//
//   auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle("No connection", "Check your Wi-Fi.");
//   auto retry = KSErrorScreenAction::actionWithTitle("Try again", 0, [weakSelf] { ... });
//   descriptor->addAction(retry);
//   auto error = std::make_shared<KSOverlayErrorCoordinator>(descriptor, modalPresenter, "DeviceList/Error");
//   error->finishFlow = [weakSelf, weakError] { ... removeChildCoordinator ... };
//   addChildCoordinator(error);
//   error->start();
//
// Hiding policies: 0 hides the overlay (animated as the action says) and runs the handler once it is gone,
// then finishFlow; 1 runs the handler with the overlay shown, starts the hide and calls finishFlow; 2 runs the
// handler and keeps screen and coordinator (the parent hides it later). Any other value: the handler runs,
// nothing hides, finishFlow is called.
//
// The error coordinator shows its overlay once the way is free (KSViewPresenterProtocol::
// showViewControllerWhenTheWayIsFree): while another screen is presented over the presenting screen's window (a
// question, another overlay) or a push covers the presenting screen, it waits until that one has gone, then
// shows; when its presenting screen leaves for good, before or while the overlay is up, the overlay goes with it
// and the coordinator finishes (leaving its parent's children). An action's handler runs only while the
// coordinator still runs: a flow that ended meanwhile (its coordinators gone) hears nothing from a button
// pressed just before.
//
// Trap: the overlay's background tap reaches it only when the touch is not taken by the child's controls;
// the error coordinator wires it only when the descriptor allows a background tap to dismiss.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSOverlayViewControllerConfigurator {
public:
    KSOverlayViewControllerConfigurator() = default;
    explicit KSOverlayViewControllerConfigurator(std::shared_ptr<platform::ViewController> child)
        : childViewController(std::move(child)) {}
    static std::shared_ptr<KSOverlayViewControllerConfigurator> defaultConfigurator() {
        return std::make_shared<KSOverlayViewControllerConfigurator>();
    }

    std::shared_ptr<platform::ViewController> childViewController;
    /// Black at alpha 0.4 unless set; set to nullopt for a clear overlay.
    std::optional<platform::Color> backgroundColor() {
        if (!backgroundColorSet_) setBackgroundColor(platform::Color{0, 0, 0, 0.4});
        return backgroundColor_;
    }
    void setBackgroundColor(std::optional<platform::Color> color) {
        backgroundColor_ = color;
        backgroundColorSet_ = true;
    }

private:
    std::optional<platform::Color> backgroundColor_;
    bool backgroundColorSet_ = false;
};

class KSOverlayViewController : public platform::ViewController {
public:
    explicit KSOverlayViewController(std::shared_ptr<KSOverlayViewControllerConfigurator> configurator)
        : configurator(std::move(configurator)) {}

    static std::shared_ptr<KSOverlayViewController> makeInstanceWithConfigurator(
        std::shared_ptr<KSOverlayViewControllerConfigurator> configurator);
    static std::shared_ptr<KSOverlayViewController> makeInstanceWithChildViewController(
        std::shared_ptr<platform::ViewController> child);

    void viewDidLoad() override;
    void tapDidOccur();

    std::shared_ptr<KSOverlayViewControllerConfigurator> configurator;
    std::function<void()> tapOnBackgroundDidOccur;
};

enum KSErrorScreenActionHidingPolicy : std::uint64_t {
    KSErrorScreenActionHidingPolicyHideBeforeHandler = 0,
    KSErrorScreenActionHidingPolicyHideAfterHandler = 1,
    KSErrorScreenActionHidingPolicyKeepShown = 2,
};

class KSErrorScreenAction {
public:
    static std::shared_ptr<KSErrorScreenAction> actionOfType(std::uint64_t type) {
        auto action = std::make_shared<KSErrorScreenAction>();
        action->type = type;
        return action;
    }
    static std::shared_ptr<KSErrorScreenAction> actionWithTitle(std::string title, std::uint64_t type,
                                                                std::function<void()> handler) {
        auto action = actionOfType(type);
        action->title = std::move(title);
        action->actionHandler = std::move(handler);
        return action;
    }

    std::string title;
    std::function<void()> actionHandler;
    std::uint64_t type = KSContentActionTypePrimary;
    std::uint64_t hidingPolicy = KSErrorScreenActionHidingPolicyHideBeforeHandler;
    bool hideWithAnimation = true;
};

class KSErrorScreenDescriptor {
public:
    static std::shared_ptr<KSErrorScreenDescriptor> descriptorWithTitle(std::optional<std::string> title,
                                                                        std::optional<std::string> details) {
        auto descriptor = std::make_shared<KSErrorScreenDescriptor>();
        descriptor->title = std::move(title);
        descriptor->details = std::move(details);
        return descriptor;
    }

    void addAction(const std::shared_ptr<KSErrorScreenAction>& action) {
        if (action) internalActions_.push_back(action);
    }
    void addActions(const std::vector<std::shared_ptr<KSErrorScreenAction>>& actions) {
        for (const auto& action : actions) addAction(action);
    }
    std::vector<std::shared_ptr<KSErrorScreenAction>> actions() const { return internalActions_; }

    std::optional<std::string> title;
    std::optional<std::string> details;
    bool allowTapBackgroundToDismiss = false;
    bool presentErrorScreenAnimated = true;

private:
    std::vector<std::shared_ptr<KSErrorScreenAction>> internalActions_;
};

class KSErrorScreenViewControllerDelegate {
public:
    virtual ~KSErrorScreenViewControllerDelegate() = default;
    virtual void errorScreenWillHandleAction(const std::shared_ptr<KSErrorScreenAction>& action,
                                             std::function<void()> completion) = 0;
    virtual void errorScreenDidHandleAction(const std::shared_ptr<KSErrorScreenAction>& action) = 0;
};

class KSErrorScreenViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSErrorScreenViewController() { setDebugName("KSErrorScreenViewController"); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    void setAnalyticsState(std::optional<std::string> state) { analyticsState_ = std::move(state); }
    void actionButtonDidPress(platform::Button& button);

    std::shared_ptr<KSErrorScreenDescriptor> errorDescriptor;
    std::weak_ptr<KSErrorScreenViewControllerDelegate> delegate;

    std::shared_ptr<platform::Label> errorTitleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> errorDetailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> buttonsZeroHeightConstraint() const { return zeroHeight_; }
    std::shared_ptr<platform::StackView> stackView() const { return stackView_.lock(); }

private:
    void setupContent();

    std::optional<std::string> analyticsState_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<platform::StackView> stackView_;
    std::shared_ptr<platform::LayoutConstraint> zeroHeight_;
};

class KSOverlayErrorCoordinator : public KSBaseCoordinator, public KSErrorScreenViewControllerDelegate {
public:
    KSOverlayErrorCoordinator(std::shared_ptr<KSErrorScreenDescriptor> errorDescriptor,
                              std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                              std::optional<std::string> analyticsState)
        : viewPresenter(std::move(viewPresenter)),
          errorDescriptor(std::move(errorDescriptor)),
          analyticsState(std::move(analyticsState)) {}

    /// Shows `errorDescriptor` in an overlay presented modally over `presentingScreen`, as a child of `parent`
    /// that leaves the parent's children when it finishes. Answers the started coordinator. The overlay works for
    /// `launch`, else the presenting screen's launch, else the one `parent` works for (a screen of no launch, such
    /// as the host's navigation controller, gives none).
    static std::shared_ptr<KSOverlayErrorCoordinator> runAsChild(KSBaseCoordinator& parent,
                                                                 std::shared_ptr<KSErrorScreenDescriptor> errorDescriptor,
                                                                 const std::shared_ptr<platform::ViewController>& presentingScreen,
                                                                 std::optional<std::string> analyticsState,
                                                                 std::shared_ptr<KSFlowScope> launch = nullptr);

    void start() override;
    void errorScreenWillHandleAction(const std::shared_ptr<KSErrorScreenAction>& action,
                                     std::function<void()> completion) override;
    void errorScreenDidHandleAction(const std::shared_ptr<KSErrorScreenAction>& action) override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSErrorScreenDescriptor> errorDescriptor;
    const std::optional<std::string> analyticsState;
    /// Required; set by the parent before start.
    std::function<void()> finishFlow;

    /// Whether the overlay is waiting for the way to be free before it shows.
    bool isWaitingToShow() const { return viewPresenter && viewPresenter->isWaitingToShow(); }

private:
    void showWhenTheWayIsFree();
    void finish();
    std::shared_ptr<KSErrorScreenViewController> errorScreen_;
    std::shared_ptr<platform::ViewController> overlay_;
};

}  // namespace kestrune
