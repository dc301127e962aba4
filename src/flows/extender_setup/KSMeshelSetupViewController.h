#pragma once
// The intro of the extender setup, shown on the landing when no extender is paired: a title, a short text and
// two bottom buttons, Add (primary) and Discover (secondary). Each button reports its analytics action in the
// screen's state ("MeshelInstallation") and then tells the delegate, when the delegate implements that call.
//
//   auto intro = KSMZViewControllersFactory::meshelSetupViewController();
//   intro->delegate = coordinator;                 // weak
//   container->embedContentViewController(intro);  // the buttons become the container's
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMeshelSetupViewControllerDelegate {
public:
    enum class Call { Add, Discover };
    virtual ~KSMeshelSetupViewControllerDelegate() = default;
    /// Both calls are optional: the screen makes only those the delegate says it implements.
    virtual bool respondsToMeshelSetupCall(Call) const { return false; }
    virtual void meshelSetupViewControllerAddDidPress() {}
    virtual void meshelSetupViewControllerDiscoverDidPress() {}
};

class KSMeshelSetupViewController : public platform::ViewController,
                                    public KSContentActionsProvider,
                                    public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "MeshelInstallation";

    KSMeshelSetupViewController() { setDebugName("KSMeshelSetupViewController"); }

    std::weak_ptr<KSMeshelSetupViewControllerDelegate> delegate;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    void onAddDidPress();
    void onDiscoverDidPress();

    std::shared_ptr<platform::Label> introductionTitleLabel() const { return introductionTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> introductionTextLabel() const { return introductionTextLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> introductionTitleLabel_;
    std::weak_ptr<platform::Label> introductionTextLabel_;
};

}  // namespace kestrune
