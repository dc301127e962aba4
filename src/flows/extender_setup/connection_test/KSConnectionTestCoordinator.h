#pragma once
// The connection test step of the extender setup wizard (after the connection test intro, when the extender
// joins by Wi-Fi): the test screen in a swipable container pushed by the wizard's presenter, the error overlay
// when the phone's node carries no signal value, and Next on to the switch-on step.
//
//   auto test = std::make_shared<KSConnectionTestCoordinator>(wizardPresenter, services);
//   test->finishFlow = [weakParent, weakTest](std::uint64_t result) { ... 0 back, 1 the wizard is over ... };
//   parent->addChildCoordinator(test);
//   test->start();
#include <cstdint>
#include <functional>
#include <memory>

#include "flows/extender_setup/connection_test/KSConnectionTestViewController.h"
#include "flows/extender_setup/connection_test/KSConnectionTestViewModel.h"
#include "flows/extender_setup/KSMZWizardStepResult.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;

class KSConnectionTestCoordinator : public KSBaseCoordinator, public KSConnectionTestViewControllerDelegate {
public:
    static constexpr const char* kErrorAnalyticsState = "MeshelInstallation/ConnectWlan/NotReachable";
    static constexpr const char* kCancelInstallationAnalyticsState = "MeshelInstallation/CancelInstallationConfirmation";

    KSConnectionTestCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}
    ~KSConnectionTestCoordinator() override;

    void start() override;

    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back || call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationBackDidPress() override;
    void wizardNavigationCancelDidPress() override;
    void connectionTestStateChangedTo(std::uint64_t state) override;
    void connectionTestNextDidPress() override;

    void runFlowForConnectionTestError();
    std::shared_ptr<KSErrorScreenDescriptor> errorDescriptor();

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    /// 0 back, 1 the wizard is over.
    std::function<void(std::uint64_t result)> finishFlow;

    std::shared_ptr<KSSwipableContainerViewController> containerViewController;
    std::shared_ptr<KSConnectionTestViewController> connectionTestViewController;

private:
    void finish(std::uint64_t result);
    std::weak_ptr<KSConnectionTestCoordinator> weakSelf() { return weakFromThisAs<KSConnectionTestCoordinator>(); }

    bool finished_ = false;
};

}  // namespace kestrune
