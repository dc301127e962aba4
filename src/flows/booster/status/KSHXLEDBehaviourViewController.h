#pragma once
// The booster LED behaviour screen (storyboard "Skyrel", identifier "ledBehaviour"): what the booster's two
// status lights mean, five states of the mobile (LTE) light and five of the Wi-Fi light, some followed by a
// bulleted tip. Its texts are fixed; the analytics state it reports is its delegate's, chosen by the opener.
//
//   auto screen = KSHXViewControllersFactory::ledBehaviourViewController();
//   screen->delegate = coordinator;                  // held weakly; answers ledBehaviourAnalyticsState()
//   container->embedContentViewController(screen);   // takes its title and its Back and Done items
//
// Done is enabled (and Back disabled) while the screen's navigation controller is being presented, that is,
// when it was opened modally; otherwise Back is enabled and Done disabled. Done reports "Done" in the screen's
// state before it tells the delegate; Back reports nothing.
//
// Trap: a state text that cannot be read as HTML leaves its label empty, and its tip is not shown either.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSHXLEDBehaviourDelegate : public KSWizardNavigationDelegate {
public:
    virtual std::string ledBehaviourAnalyticsState() const = 0;
};

class KSHXLEDBehaviourViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    /// One light state: its label's identifier, its text key and its tip's key (null: no tip).
    struct LightState {
        const char* label;
        const char* text;
        const char* tip;
    };
    static const std::array<LightState, 10>& lightStates();

    KSHXLEDBehaviourViewController() { setDebugName("KSHXLEDBehaviourViewController"); }

    std::weak_ptr<KSHXLEDBehaviourDelegate> delegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    /// The delegate's state, asked on every read (null without a delegate).
    std::optional<std::string> analyticsState() const override;

    void fillContent();
    void onDoneDidPress();
    void onBackDidPress();

    std::shared_ptr<KSBarButtonItem> doneBarButtonItem() const { return doneBarButtonItem_.lock(); }
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }
    /// LTE states 1 to 5 at 0 to 4, Wi-Fi states 1 to 5 at 5 to 9.
    std::shared_ptr<platform::Label> stateLabel(std::size_t index) const;
    std::shared_ptr<platform::Label> topHeaderLeftLabel() const { return topHeaderLeftLabel_.lock(); }
    std::shared_ptr<platform::Label> topHeaderRightLabel() const { return topHeaderRightLabel_.lock(); }
    std::shared_ptr<platform::Label> bottomHeaderLeftLabel() const { return bottomHeaderLeftLabel_.lock(); }
    std::shared_ptr<platform::Label> bottomHeaderRightLabel() const { return bottomHeaderRightLabel_.lock(); }

private:
    std::weak_ptr<KSBarButtonItem> doneBarButtonItem_;
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    std::array<std::weak_ptr<platform::Label>, 10> stateLabels_;
    std::weak_ptr<platform::Label> topHeaderLeftLabel_;
    std::weak_ptr<platform::Label> topHeaderRightLabel_;
    std::weak_ptr<platform::Label> bottomHeaderLeftLabel_;
    std::weak_ptr<platform::Label> bottomHeaderRightLabel_;
};

}  // namespace kestrune
