#include "flows/extender_setup/KSMZViewControllersFactory.h"

#include <mutex>

#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"
#include "flows/extender_config/configuration_check/KSRangesSettingsMergeConfirmationCoordinator.h"
#include "flows/extender_config/details/KSMZLEDBehaviourViewController.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsContainerViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewController.h"
#include "flows/extender_setup/KSMZSetupLandingErrorViewController.h"
#include "flows/extender_setup/KSMZSetupLandingViewController.h"
#include "flows/extender_setup/KSMZTopologyNodesViewController.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "flows/extender_setup/wizard/KSChooseConnectionTypeViewController.h"
#include "flows/extender_setup/wizard/KSConnectionTestIntroViewController.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteViewController.h"
#include "flows/extender_setup/wizard/KSMZPairingViewController.h"
#include "flows/extender_setup/wizard/KSMZRequiredItemsTipsViewController.h"
#include "flows/extender_setup/wizard/KSMZSelectImprovementTypeViewController.h"
#include "flows/extender_setup/wizard/KSMZTipsViewControllers.h"
#include "flows/extender_setup/wizard/KSUsageInformationViewController.h"
#include "flows/extender_setup/connection_test/KSConnectionTestViewController.h"
#include "flows/extender_setup/pairing/KSMZInteractivePairingViewController.h"

namespace kestrune {

namespace {

template <typename T>
void registerScreen(const char* storyboard, const char* identifier) {
    platform::Storyboard::registerMaker(storyboard, identifier, [] { return std::make_shared<T>(); });
}

template <typename T>
std::shared_ptr<T> instantiate(const std::shared_ptr<platform::Storyboard>& storyboard, const char* identifier) {
    return storyboard ? std::dynamic_pointer_cast<T>(storyboard->instantiateViewController(identifier)) : nullptr;
}

}  // namespace

platform::Bundle& KSMZViewControllersFactory::bundle() { return platform::Bundle::framework(); }

void KSMZViewControllersFactory::registerScreens() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* meshel = kStoryboardName;
        // landing and paired extenders
        registerScreen<KSMZSetupLandingViewController>(meshel, "mzSetupLandingView");
        registerScreen<KSMZSetupLandingErrorViewController>(meshel, "mzSetupLandingErrorView");
        registerScreen<KSMeshelSetupViewController>(meshel, "meshelLanding");
        registerScreen<KSMZTopologyNodesViewController>(meshel, "topologyNodes");
        // setup wizard
        registerScreen<KSMZRequiredItemsTipsViewController>(meshel, "requiredItems");
        registerScreen<KSMZSelectImprovementTypeViewController>(meshel, "improvementType");
        registerScreen<KSUsageInformationViewController>(meshel, "usageInformation");
        registerScreen<KSChooseConnectionTypeViewController>(meshel, "chooseConnectionType");
        registerScreen<KSConnectionTypeInfoViewController>(meshel, "connectionTypeInfo");
        registerScreen<KSMZPlacementTipsViewController>(meshel, "placementTips");
        registerScreen<KSMZConnectionTipsViewController>(meshel, "connectionTips");
        registerScreen<KSMZPluginTipsViewController>(meshel, "pluginTips");
        registerScreen<KSMZPairingViewController>(meshel, "pairing");
        registerScreen<KSInstallationCompleteViewController>(meshel, "installationComplete");
        registerScreen<KSVidoraConnectionTipsViewController>(meshel, "vidoraConnectionTips");
        registerScreen<KSConnectionQualityTipsViewController>(meshel, "connectionQualityTips");

        const char* connectionTest = kConnectionStoryboardName;
        registerScreen<KSConnectionTestIntroViewController>(connectionTest, "connectionTestIntro");
        registerScreen<KSConnectionTestViewController>(connectionTest, "connectionTest");
        // interactive pairing
        registerScreen<KSMZInteractivePairingViewController>(meshel, "interactivePairing");
        // Wi-Fi configuration check
        registerScreen<KSMZConfigurationResolverViewController>(meshel, "configurationResolver");
        platform::Nib::registerViewController("KSIssueResolverConfirmationViewController",
                                              [] { return std::make_shared<KSIssueResolverConfirmationViewController>(); });
        // paired-extender details
        registerScreen<KSMZTopologyNodeDetailsContainerViewController>(meshel, "nodeDetailsContainer");
        registerScreen<KSMZTopologyNodeDetailsViewController>(meshel, "topologyNodeDetails");
        registerScreen<KSMZOfflineNodeViewController>(meshel, "offlineNodeInfo");
        registerScreen<KSMZLEDBehaviourViewController>(meshel, "ledBehaviour");
    });
}

std::shared_ptr<platform::Storyboard> KSMZViewControllersFactory::storyboard() {
    registerScreens();
    return platform::Storyboard::named(kStoryboardName);
}

std::shared_ptr<platform::Storyboard> KSMZViewControllersFactory::connectionStoryboard() {
    registerScreens();
    return platform::Storyboard::named(kConnectionStoryboardName);
}

// --- landing and paired extenders ---

std::shared_ptr<KSMZSetupLandingViewController> KSMZViewControllersFactory::landingScreenContainerViewController() {
    return instantiate<KSMZSetupLandingViewController>(storyboard(), "mzSetupLandingView");
}

std::shared_ptr<KSMZSetupLandingErrorViewController> KSMZViewControllersFactory::landingScreenErrorViewController() {
    return instantiate<KSMZSetupLandingErrorViewController>(storyboard(), "mzSetupLandingErrorView");
}

std::shared_ptr<KSMeshelSetupViewController> KSMZViewControllersFactory::meshelSetupViewController() {
    return instantiate<KSMeshelSetupViewController>(storyboard(), "meshelLanding");
}

std::shared_ptr<KSMZTopologyNodesViewController> KSMZViewControllersFactory::topologyNodesViewController() {
    return instantiate<KSMZTopologyNodesViewController>(storyboard(), "topologyNodes");
}

// --- interactive pairing and connection test ---

std::shared_ptr<KSMZInteractivePairingViewController> KSMZViewControllersFactory::interactivePairingViewController() {
    return instantiate<KSMZInteractivePairingViewController>(storyboard(), "interactivePairing");
}

std::shared_ptr<KSConnectionTestViewController> KSMZViewControllersFactory::connectionTestViewController() {
    return instantiate<KSConnectionTestViewController>(connectionStoryboard(), "connectionTest");
}

}  // namespace kestrune

// --- setup wizard ---

namespace kestrune {

std::shared_ptr<KSMZRequiredItemsTipsViewController> KSMZViewControllersFactory::requiredItemsTipsViewController() {
    return instantiate<KSMZRequiredItemsTipsViewController>(storyboard(), "requiredItems");
}

std::shared_ptr<KSMZSelectImprovementTypeViewController> KSMZViewControllersFactory::improvementTypeViewController() {
    return instantiate<KSMZSelectImprovementTypeViewController>(storyboard(), "improvementType");
}

std::shared_ptr<KSUsageInformationViewController> KSMZViewControllersFactory::usageInformationViewController() {
    return instantiate<KSUsageInformationViewController>(storyboard(), "usageInformation");
}

std::shared_ptr<KSChooseConnectionTypeViewController> KSMZViewControllersFactory::chooseConnectionTypeViewController() {
    return instantiate<KSChooseConnectionTypeViewController>(storyboard(), "chooseConnectionType");
}

std::shared_ptr<KSConnectionTypeInfoViewController> KSMZViewControllersFactory::connectionTypeInfoViewController() {
    return instantiate<KSConnectionTypeInfoViewController>(storyboard(), "connectionTypeInfo");
}

std::shared_ptr<KSMZPlacementTipsViewController> KSMZViewControllersFactory::placementTipsViewController() {
    return instantiate<KSMZPlacementTipsViewController>(storyboard(), "placementTips");
}

std::shared_ptr<KSMZConnectionTipsViewController> KSMZViewControllersFactory::connectionTipsViewController() {
    return instantiate<KSMZConnectionTipsViewController>(storyboard(), "connectionTips");
}

std::shared_ptr<KSMZPluginTipsViewController> KSMZViewControllersFactory::pluginTipsViewController() {
    return instantiate<KSMZPluginTipsViewController>(storyboard(), "pluginTips");
}

std::shared_ptr<KSMZPairingViewController> KSMZViewControllersFactory::pairingViewController() {
    return instantiate<KSMZPairingViewController>(storyboard(), "pairing");
}

std::shared_ptr<KSInstallationCompleteViewController> KSMZViewControllersFactory::installationCompleteViewController() {
    return instantiate<KSInstallationCompleteViewController>(storyboard(), "installationComplete");
}

std::shared_ptr<KSVidoraConnectionTipsViewController> KSMZViewControllersFactory::vidoraConnectionTipsViewController() {
    return instantiate<KSVidoraConnectionTipsViewController>(storyboard(), "vidoraConnectionTips");
}

std::shared_ptr<KSConnectionQualityTipsViewController> KSMZViewControllersFactory::connectionQuialityTipsViewController() {
    return instantiate<KSConnectionQualityTipsViewController>(storyboard(), "connectionQualityTips");
}

// --- connection test ---

std::shared_ptr<KSConnectionTestIntroViewController> KSMZViewControllersFactory::connectionTestIntroViewController() {
    return instantiate<KSConnectionTestIntroViewController>(connectionStoryboard(), "connectionTestIntro");
}

// --- Wi-Fi configuration check ---

std::shared_ptr<KSMZConfigurationResolverViewController> KSMZViewControllersFactory::configurationResolverViewController() {
    return instantiate<KSMZConfigurationResolverViewController>(storyboard(), "configurationResolver");
}

std::shared_ptr<KSIssueResolverConfirmationViewController> KSMZViewControllersFactory::issueResolverConfirmationViewController() {
    registerScreens();
    return std::dynamic_pointer_cast<KSIssueResolverConfirmationViewController>(
        platform::Nib::instantiateViewController("KSIssueResolverConfirmationViewController"));
}

// --- paired-extender details ---

std::shared_ptr<KSMZTopologyNodeDetailsContainerViewController> KSMZViewControllersFactory::nodeDetailsContainerViewController() {
    return instantiate<KSMZTopologyNodeDetailsContainerViewController>(storyboard(), "nodeDetailsContainer");
}

std::shared_ptr<KSMZTopologyNodeDetailsViewController> KSMZViewControllersFactory::topologyNodeDetailsViewController() {
    return instantiate<KSMZTopologyNodeDetailsViewController>(storyboard(), "topologyNodeDetails");
}

std::shared_ptr<KSMZOfflineNodeViewController> KSMZViewControllersFactory::offlineTopologyNodeDetailsViewController() {
    return instantiate<KSMZOfflineNodeViewController>(storyboard(), "offlineNodeInfo");
}

std::shared_ptr<KSMZLEDBehaviourViewController> KSMZViewControllersFactory::ledBehaviourViewControllerViewController() {
    return instantiate<KSMZLEDBehaviourViewController>(storyboard(), "ledBehaviour");
}

}  // namespace kestrune
