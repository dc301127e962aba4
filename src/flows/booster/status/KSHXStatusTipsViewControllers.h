#pragma once
// The three tips screens of the booster status table (storyboard "Skyrel"): a heading and a text about a weak
// or missing link, with a back item; the offline tips add a numbered list and one primary bottom button that
// restarts the installation. The screens have no delegate: their coordinator sets the callbacks.
//
//   auto tips = KSHXViewControllersFactory::offlineTipsViewController();
//   tips->onBackDidPressHandler = [weakCoordinator] { ... hide, then finish ... };
//   tips->onRestartInstallationDidPress = [weakCoordinator] { ... the installation wizard ... };
//   container->embedContentViewController(tips);     // its action becomes the bottom button
//
//   screen             identifier           analytics state                        texts
//   link quality       "linkQualityTips"    "SkyrelStatus/WLANConnectionQuality"   "harbexLinkQualityTips..."
//   signal strength    "signalStrengthTips" "SkyrelStatus/LTEConnectionQuality"    "signalStrengthTips..."
//   offline            "offlineTips"        "SkyrelStatus/OfflineTips"             "boosterOfflineTips..."
//
// Each reports its state every time it has appeared. Back reports no action; the restart button reports
// "RestartInstallation" in the screen's state before its callback runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSHXStatusTipsViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    /// The keys of one tips screen's texts.
    struct Texts {
        const char* screenTitle;
        const char* title;
        const char* details;
        const char* analyticsState;
    };

    explicit KSHXStatusTipsViewController(Texts texts);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(texts_.analyticsState); }
    void onBackDidPress();

    std::function<void()> onBackDidPressHandler;

    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }

protected:
    /// A label in the screen's column, below the ones added before.
    std::shared_ptr<platform::Label> addLabel(const char* identifier, double size);

private:
    const Texts texts_;
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    double nextLabelY_ = 16;
};

class KSHXLinkQualityTipsViewController : public KSHXStatusTipsViewController {
public:
    KSHXLinkQualityTipsViewController();
};

class KSHXSignalStrengthTipsViewController : public KSHXStatusTipsViewController {
public:
    KSHXSignalStrengthTipsViewController();
};

class KSHXOfflineTipsViewController : public KSHXStatusTipsViewController, public KSContentActionsProvider {
public:
    KSHXOfflineTipsViewController();

    void viewDidLoad() override;
    /// One primary button: restart the installation.
    std::vector<std::shared_ptr<KSContentAction>> actions() override;

    std::function<void()> onRestartInstallationDidPress;

    std::shared_ptr<platform::Label> listLabel() const { return listLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> listLabel_;
};

}  // namespace kestrune
