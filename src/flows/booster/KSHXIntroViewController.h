#pragma once
// The landing's intro, shown when no booster is installed: a title, an explanation and two bottom buttons,
// Add (primary) and Discover (secondary). It lives in a container that turns its actions into the buttons.
//
//   auto intro = KSHXViewControllersFactory::hxIntroViewController();
//   intro->delegate = coordinator;            // held weakly
//   container->embedContentViewController(intro);
//
// Each button reports its analytics action ("Install", "Discover") in "SkyrelInstallation" before it calls the
// delegate.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSHXIntroViewControllerDelegate {
public:
    virtual ~KSHXIntroViewControllerDelegate() = default;
    virtual void hxIntroViewControllerAddDidPress() = 0;
    virtual void hxIntroViewControllerDiscoverDidPress() = 0;
};

class KSHXIntroViewController : public platform::ViewController,
                                public KSContentActionsProvider,
                                public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "SkyrelInstallation";

    KSHXIntroViewController() { setDebugName("KSHXIntroViewController"); }

    std::weak_ptr<KSHXIntroViewControllerDelegate> delegate;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> introTextLabel() const { return introTextLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> introTextLabel_;
};

}  // namespace kestrune
