#pragma once
// The interactive pairing screen: a title, the two steps (press the pairing buttons, then start) as a numbered
// list, a "What is pairing?" button, Back and Cancel bar items and one bottom action, Start pairing. Listening
// for the gateway's pairing events starts when the screen loads. Storyboard "Meshel", id "interactivePairing".
//
//   screen->viewModel = model;                  // before the view loads
//   container->embedContentViewController(screen);
//
// Analytics state "MeshelInstallation/Pairing"; Start pairing reports "PlusButtonsPressed", Cancel "Cancel",
// the info button "WhatIsPairing"; Back reports nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flows/extender_setup/pairing/KSMZInteractivePairingViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZInteractivePairingViewController : public platform::ViewController,
                                             public KSContentActionsProvider,
                                             public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "MeshelInstallation/Pairing";

    KSMZInteractivePairingViewController() { setDebugName("KSMZInteractivePairingViewController"); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    void onBackDidPress();
    void onCancelDidPress();
    void onInfoDidPress();

    std::shared_ptr<KSMZInteractivePairingViewModel> viewModel;

    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backItem_.lock(); }
    std::shared_ptr<KSBarButtonItem> cancelBarButtonItem() const { return cancelItem_.lock(); }
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<KSInfoButton> infoButton() const { return infoButton_.lock(); }

private:
    std::weak_ptr<KSBarButtonItem> backItem_;
    std::weak_ptr<KSBarButtonItem> cancelItem_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<KSInfoButton> infoButton_;
};

}  // namespace kestrune
