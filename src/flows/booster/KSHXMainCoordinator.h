#pragma once
// The root of the booster flow. It pushes the landing (inside a swipe-to-back host) through the client's
// presenter, turns each landing state into the landing's child screen, and opens what starts from the landing:
// the installation wizard (Add, unless a remote tunnel is active, which shows a warning instead), the web
// pages, the screens of the status table and the connection-lost overlay. While a screen that covers the
// landing is up (a tips screen, the LED behaviour, the connection-lost overlay) the landing's check is
// suppressed.
//
//   auto root = std::make_shared<KSHXMainCoordinator>(presenter, services);
//   root->finishFlow = [weakClient](std::uint64_t) { ... tear the flow down ... };
//   root->start();
//
// The flow ends only from the landing: its back item (animated hide, then finishFlow(0)) or a completed swipe
// back (finishFlow(0) at once).
//
// Child screen per landing state: Checking - activity; Intro - the intro in a container; NotSupported,
// ServiceUnavailable (and Error), NoInternet, NotConnectedToWLAN - the landing error screen with that state's
// texts and buttons; BoosterStatus - the status table (statusTableViewController()); Idle and unknown values -
// the current child stays.
//
// Traps: every callback holds the coordinator weakly; once it is gone they do nothing. The wizard, the web
// pages and the remote-access warning do not suppress the check.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "flows/booster/KSHXIntroViewController.h"
#include "flows/booster/KSHXLandingViewModel.h"
#include "platform/ui/ViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSHXLandingViewController;
class KSHXLandingErrorViewController;

class KSHXMainCoordinator : public KSBaseCoordinator, public KSHXIntroViewControllerDelegate {
public:
    KSHXMainCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                        std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}
    ~KSHXMainCoordinator() override;

    void start() override;

    /// The landing's child screen for a state, or null (the current child stays).
    std::shared_ptr<platform::ViewController> hxSetupGetChildViewControllerForState(std::uint64_t state);
    /// The landing error screen for NotSupported, ServiceUnavailable (also for Error), NoInternet and
    /// NotConnectedToWLAN; null for any other state.
    std::shared_ptr<KSHXLandingErrorViewController> errorViewControllerForLandingViewState(std::uint64_t state);
    /// Opens an address in the in-app browser over the landing; an address that cannot be made opens nothing.
    void showURLFromString(const std::optional<std::string>& urlString);

    void hxIntroViewControllerAddDidPress() override;
    void hxIntroViewControllerDiscoverDidPress() override;
    void runRemoteAccessWarning();
    /// The installation wizard, modal over the landing.
    void runSetupFlow();

    // --- what the status table asks for ---

    /// The child screen of the BoosterStatus state: the status table on the landing view model's link data,
    /// its callbacks wired to this coordinator. Null until the status table is part of the flow, which keeps
    /// the current child.
    std::shared_ptr<platform::ViewController> statusTableViewController();
    /// Runs a step that covers the landing (a tips screen, the LED behaviour) as a child: the check is
    /// suppressed from now until the step finishes. `setFinishFlow` hands the step the callback it must call
    /// when it is done; that callback removes the child and lifts the suppression.
    void runTipsStep(const std::shared_ptr<KSCoordinator>& step,
                     const std::function<void(std::function<void()> finishFlow)>& setFinishFlow);
    /// The connection-lost overlay over the landing; the check stays suppressed until its OK.
    void showBoosterStatusError();
    std::shared_ptr<KSErrorScreenDescriptor> errorDescriptorForBoosterStatusError();

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    /// Always called with 0.
    std::function<void(std::uint64_t)> finishFlow;

    std::shared_ptr<KSHXLandingViewController> landingViewController() const { return landingViewController_.lock(); }
    const std::shared_ptr<KSHXLandingViewModel>& landingViewModel() const { return landingViewModel_; }
    const std::shared_ptr<KSSwipeToBackViewController>& swipeToBackViewController() const { return swipeToBack_; }
    bool preventConfigurationCheck() const { return preventConfigurationCheck_; }
    void setPreventConfigurationCheck(bool prevent) { preventConfigurationCheck_ = prevent; }

private:
    void finish();
    /// A callback that removes `child` from this coordinator's children (both held weakly).
    std::function<void()> removeChildWhenFinished(const std::shared_ptr<KSCoordinator>& child);

    std::weak_ptr<KSHXLandingViewController> landingViewController_;
    std::shared_ptr<KSHXLandingViewModel> landingViewModel_;
    std::shared_ptr<KSSwipeToBackViewController> swipeToBack_;
    bool preventConfigurationCheck_ = false;
};

}  // namespace kestrune
