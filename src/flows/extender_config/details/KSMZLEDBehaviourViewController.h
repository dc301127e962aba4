#pragma once
// The extender LED behaviour explanation (storyboard "Meshel", identifier "ledBehaviour"): six labels, one per
// state of the extender's status LED, each with its tips as a bulleted list below the state text.
//
//   auto screen = KSMZViewControllersFactory::ledBehaviourViewControllerViewController();
//   screen->delegate = coordinator;        // its Back goes to wizardNavigationBackDidPress
//
// Analytics state "DeviceList/DeviceDetails/LedBehaviour", reported each time the screen has appeared.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZLEDBehaviourViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "DeviceList/DeviceDetails/LedBehaviour";

    KSMZLEDBehaviourViewController() { setDebugName("KSMZLEDBehaviourViewController"); }

    std::weak_ptr<KSWizardNavigationDelegate> delegate;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }
    void fillContent();
    void onBackDidPress();

    /// Label 1 to 6, top to bottom.
    std::shared_ptr<platform::Label> ledStateLabel(std::size_t number) const;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }

private:
    std::array<std::weak_ptr<platform::Label>, 6> labels_;
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
};

}  // namespace kestrune
