#pragma once
// The five tips screens of the Wi-Fi test's suggestions (storyboard "WLANTest"): each a thin screen of labels
// inside the standard step host, with a back item; the gateway status and Wi-Fi range screens also offer one
// primary bottom button. Each reports its analytics state every time it has appeared, and its button's action
// in that state before calling the model.
//
//   auto screen = KSWTViewControllersFactory::wlanRangeViewController();
//   screen->viewModel = model;                          // before it is embedded
//   container->embedContentViewController(screen);      // its actions become the bottom buttons
//
// States: gateway status "WLANTest/SuggestionsNoWLANConnection/CheckHarbexStatus"; Wi-Fi range and gateway
// positioning ".../SuggestionsWLANConnection/..." with a parent, ".../SuggestionsNoWLANConnection/..." without;
// extender positioning ".../SuggestionsWLANConnection/RepositionMeshel"; cable connection
// ".../SuggestionsWLANConnection/ConnectMeshelViaCable".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flows/wifi_test/KSWTTipsViewModels.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSWTTipsViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void onBackDidPress();

    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }

protected:
    virtual std::shared_ptr<KSWTTipsViewModel> tipsViewModel() const = 0;
    /// Fills the screen's labels from its model (called by viewDidLoad once the model is there).
    virtual void fillLabels() = 0;
    /// A label in the screen's column, below the ones added before.
    std::shared_ptr<platform::Label> addLabel(const char* identifier);
    /// The bulleted list of `items` in the label's own font.
    static void setList(const std::shared_ptr<platform::Label>& label, const std::vector<std::string>& items);
    /// The one primary bottom button: reports `action` in the screen's state, then runs `handler`.
    std::vector<std::shared_ptr<KSContentAction>> primaryAction(const std::string& title, const char* action,
                                                                std::function<void(KSWTTipsViewController&)> handler);

private:
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    double nextLabelY_ = 16;
};

class KSWTHarbexStatusViewController : public KSWTTipsViewController, public KSContentActionsProvider {
public:
    KSWTHarbexStatusViewController() { setDebugName("KSWTHarbexStatusViewController"); }
    std::shared_ptr<KSWTHarbexStatusViewModel> viewModel;
    std::optional<std::string> analyticsState() const override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    std::shared_ptr<platform::Label> listTitleLabel() const { return listTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> listLabel() const { return listLabel_.lock(); }

protected:
    std::shared_ptr<KSWTTipsViewModel> tipsViewModel() const override { return viewModel; }
    void fillLabels() override;

private:
    std::weak_ptr<platform::Label> listTitleLabel_;
    std::weak_ptr<platform::Label> listLabel_;
};

class KSWTWLANRangeViewController : public KSWTTipsViewController, public KSContentActionsProvider {
public:
    KSWTWLANRangeViewController() { setDebugName("KSWTWLANRangeViewController"); }
    std::shared_ptr<KSWTWLANRangeViewModel> viewModel;
    std::optional<std::string> analyticsState() const override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    std::shared_ptr<platform::Label> tipsLabel() const { return tipsLabel_.lock(); }

protected:
    std::shared_ptr<KSWTTipsViewModel> tipsViewModel() const override { return viewModel; }
    void fillLabels() override;

private:
    std::weak_ptr<platform::Label> tipsLabel_;
};

class KSWTHarbexPositioningViewController : public KSWTTipsViewController {
public:
    KSWTHarbexPositioningViewController() { setDebugName("KSWTHarbexPositioningViewController"); }
    std::shared_ptr<KSWTHarbexPositioningViewModel> viewModel;
    std::optional<std::string> analyticsState() const override;
    std::shared_ptr<platform::Label> listTitleLabel() const { return listTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> listLabel() const { return listLabel_.lock(); }
    std::shared_ptr<platform::Label> footerLabel() const { return footerLabel_.lock(); }

protected:
    std::shared_ptr<KSWTTipsViewModel> tipsViewModel() const override { return viewModel; }
    void fillLabels() override;

private:
    std::weak_ptr<platform::Label> listTitleLabel_;
    std::weak_ptr<platform::Label> listLabel_;
    std::weak_ptr<platform::Label> footerLabel_;
};

class KSWTMeshelPositioningViewController : public KSWTTipsViewController {
public:
    KSWTMeshelPositioningViewController() { setDebugName("KSWTMeshelPositioningViewController"); }
    std::shared_ptr<KSWTMeshelPositioningViewModel> viewModel;
    std::optional<std::string> analyticsState() const override;
    std::shared_ptr<platform::Label> listTitleLabel() const { return listTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> listLabel() const { return listLabel_.lock(); }
    std::shared_ptr<platform::Label> footerLabel() const { return footerLabel_.lock(); }

protected:
    std::shared_ptr<KSWTTipsViewModel> tipsViewModel() const override { return viewModel; }
    void fillLabels() override;

private:
    std::weak_ptr<platform::Label> listTitleLabel_;
    std::weak_ptr<platform::Label> listLabel_;
    std::weak_ptr<platform::Label> footerLabel_;
};

class KSWTCableConnectionViewController : public KSWTTipsViewController {
public:
    KSWTCableConnectionViewController() { setDebugName("KSWTCableConnectionViewController"); }
    std::shared_ptr<KSWTCableConnectionViewModel> viewModel;
    std::optional<std::string> analyticsState() const override;
    std::shared_ptr<platform::Label> descriptionLabel() const { return descriptionLabel_.lock(); }

protected:
    std::shared_ptr<KSWTTipsViewModel> tipsViewModel() const override { return viewModel; }
    void fillLabels() override;

private:
    std::weak_ptr<platform::Label> descriptionLabel_;
};

}  // namespace kestrune
