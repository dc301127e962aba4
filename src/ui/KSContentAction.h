#pragma once
// What content screens, their hosts and coordinators say to each other: the bottom-button actions a content
// screen offers, the containers that turn them into buttons, the optional wizard calls of screen delegates,
// and the analytics state a screen reports once it has appeared.
//
//   class StepScreen : public platform::ViewController, public KSContentActionsProvider, public KSAnalyticsProvider {
//       std::vector<std::shared_ptr<KSContentAction>> actions() override {
//           return {KSContentAction::actionWithTitle("Next", KSContentActionTypePrimary, [w] { ... })};
//       }
//       std::optional<std::string> analyticsState() const override { return "MeshelInstallation/Step"; }
//   };
//
// Traps:
// - `enabled` is read only when the buttons are built: call refreshContentActions() after changing it.
// - A delegate tests respondsToWizardNavigation() before calling an optional wizard method (only the methods
//   a delegate says it implements are called).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace kestrune {

enum KSContentActionType : std::uint64_t {
    KSContentActionTypePrimary = 0,
    KSContentActionTypeSecondary = 1,
};

class KSContentAction {
public:
    using Handler = std::function<void()>;

    static std::shared_ptr<KSContentAction> actionWithTitle(std::string title, std::uint64_t type, Handler handler) {
        auto action = std::make_shared<KSContentAction>();
        action->title = std::move(title);
        action->type = type;
        action->actionHandler = std::move(handler);
        return action;
    }

    std::string title;
    Handler actionHandler;
    std::uint64_t type = KSContentActionTypePrimary;
    bool enabled = true;
};

class KSContentActionsProvider {
public:
    virtual ~KSContentActionsProvider() = default;
    virtual std::vector<std::shared_ptr<KSContentAction>> actions() = 0;
};

class KSContentActionsConsumer {
public:
    virtual ~KSContentActionsConsumer() = default;
    virtual void refreshContentActions() = 0;
};

class KSContainerViewControllerProtocol {
public:
    virtual ~KSContainerViewControllerProtocol() = default;
    virtual void embedContentViewController(const std::shared_ptr<platform::ViewController>& viewController) = 0;
};

enum class KSWizardNavigationCall { Back, Next, Cancel, Done };

/// The base of the screens' delegate protocols; every method is optional.
class KSWizardNavigationDelegate {
public:
    virtual ~KSWizardNavigationDelegate() = default;
    /// Whether the delegate implements the call (the screen asks before calling).
    virtual bool respondsToWizardNavigation(KSWizardNavigationCall) const { return false; }
    virtual void wizardNavigationBackDidPress() {}
    virtual void wizardNavigationNextDidPress() {}
    virtual void wizardNavigationCancelDidPress() {}
    virtual void wizardNavigationDoneDidPress() {}
};

class KSAnalyticsProvider {
public:
    virtual ~KSAnalyticsProvider() = default;
    virtual std::optional<std::string> analyticsState() const = 0;
};

}  // namespace kestrune
