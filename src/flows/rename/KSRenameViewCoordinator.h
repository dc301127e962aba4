#pragma once
// The rename step: a text-entry screen, an activity overlay while the gateway is asked, and an error overlay
// (Try again, Open settings, Cancel) when the request fails. A failed rename never ends the step.
//
//   auto configurator = KSRenameViewConfigurator::configuratorForDeviceListFlowWithNodeKey(key, name);
//   auto rename = std::make_shared<KSRenameViewCoordinator>(presenter, services, configurator);
//   rename->finishFlow = [weakSelf, weakRename](std::optional<std::string> newName) { ... remove child ... };
//   addChildCoordinator(rename);
//   rename->start();
//
// finishFlow runs once: with the name stored on the gateway (after the screen was hidden), or with nullopt
// after Cancel, Done with an empty or unchanged name (both after hiding), or a swipe back (at once).
// With a modal presenter the screen is wrapped in a KSNavigationController; otherwise it is pushed inside a
// swipe-to-back host.
//
// Traps: the rename screen ("rename" of the storyboard "Common") is registered the first time a coordinator
// starts; KSRenameViewCoordinator::registerScreens() does it earlier for callers that need the factory.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/rename/KSRenameViewConfigurator.h"
#include "flows/rename/KSRenameViewController.h"
#include "flows/rename/KSRenameViewModel.h"
#include "flows/rename/KSEditStepActivity.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;

class KSRenameViewCoordinator : public KSBaseCoordinator, public KSRenameViewModelDelegate {
public:
    KSRenameViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                            std::shared_ptr<KSServicesProvider> services,
                            std::shared_ptr<KSRenameViewConfigurator> configurator)
        : viewPresenter(std::move(viewPresenter)), configurator(std::move(configurator)),
          services(std::move(services)) {}

    static void registerScreens();

    void start() override;

    // --- KSRenameViewModelDelegate ---
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationCancelDidPress() override;
    void renameTableViewModelDidUpdateWithName(const std::string& name) override;
    void renameTableViewModelShowActivityWithCompletion(std::function<void()> completion) override;
    void renameTableViewModelHideActivityWithCompletion(std::function<void()> completion) override;
    void renameTableViewModelShowError(KSUILayerError error, const std::string& name) override;

    std::function<void(std::optional<std::string>)> finishFlow;
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSRenameViewConfigurator> configurator;
    const std::shared_ptr<KSServicesProvider> services;
    std::shared_ptr<KSRenameViewController> renameViewController;
    std::shared_ptr<platform::ViewController> activityViewController;

private:
    KSEditStepActivity activity_;  // the loader while the change runs
    void finish(std::optional<std::string> name);
    bool finished_ = false;
};

}  // namespace kestrune
