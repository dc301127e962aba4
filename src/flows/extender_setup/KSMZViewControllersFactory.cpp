/*
 * Makes the screens of the extender setup, connection test and extender details flows from two
 * storyboards. registerScreens records, once per process, which class each storyboard identifier
 * builds. Every maker then instantiates by the identifier its screen was registered under.
 * storyboard() and connectionStoryboard() run the registration before returning, so any maker can
 * be the first call made. The issue-resolver confirmation is the one screen built through a nib
 * factory rather than a storyboard, and its maker registers on its own.
 */
#include "flows/extender_setup/KSMZViewControllersFactory.h"

#include <mutex>

#include "flows/extender_config/configuration_check/KSIssueResolverConfirmationViewController.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"
#include "flows/extender_config/details/KSMZLEDBehaviourViewController.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsContainerViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewController.h"
#include "flows/extender_setup/KSMZSetupLandingErrorViewController.h"
#include "flows/extender_setup/KSMZSetupLandingViewController.h"
#include "flows/extender_setup/KSMZTopologyNodesViewController.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "flows/extender_setup/connection_test/KSConnectionTestViewController.h"
#include "flows/extender_setup/pairing/KSMZInteractivePairingViewController.h"
#include "flows/extender_setup/wizard/KSChooseConnectionTypeViewController.h"
#include "flows/extender_setup/wizard/KSConnectionQualityTipsViewController.h"
#include "flows/extender_setup/wizard/KSConnectionTestIntroViewController.h"
#include "flows/extender_setup/wizard/KSConnectionTypeInfoViewController.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteViewController.h"
#include "flows/extender_setup/wizard/KSMZPairingViewController.h"
#include "flows/extender_setup/wizard/KSMZRequiredItemsTipsViewController.h"
#include "flows/extender_setup/wizard/KSMZSelectImprovementTypeViewController.h"
#include "flows/extender_setup/wizard/KSMZTipsViewControllers.h"
#include "flows/extender_setup/wizard/KSUsageInformationViewController.h"
#include "flows/extender_setup/wizard/KSVidoraConnectionTipsViewController.h"
#include "support/KSResources.h"

namespace kestrune {

platform::Bundle& KSMZViewControllersFactory::bundle() {
    // Returns the framework's resource bundle. None of the makers in this file use it.
    return KSFrameworkBundle();
}

void KSMZViewControllersFactory::registerScreens() {
    // call_once runs the registration exactly once, even if makers are first called from several
    // threads. Later calls return at once. If the lambda throws, the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::Storyboard;
        // Most screens belong to the kStoryboardName storyboard. Only the connection test intro
        // and the connection test itself are registered under kConnectionStoryboardName.
        const char* meshel = kStoryboardName;
        // landing and paired extenders
        Storyboard::registerScreen<KSMZSetupLandingViewController>(meshel, "mzSetupLandingView");
        Storyboard::registerScreen<KSMZSetupLandingErrorViewController>(meshel, "mzSetupLandingErrorView");
        Storyboard::registerScreen<KSMeshelSetupViewController>(meshel, "meshelLanding");
        // The list screen is made without a view model. The caller sets one before the view loads,
        // since viewDidLoad reads it once to hook up refilling.
        Storyboard::registerScreen<KSMZTopologyNodesViewController>(meshel, "topologyNodes");
        // setup wizard
        Storyboard::registerScreen<KSMZRequiredItemsTipsViewController>(meshel, "requiredItems");
        Storyboard::registerScreen<KSMZSelectImprovementTypeViewController>(meshel, "improvementType");
        Storyboard::registerScreen<KSUsageInformationViewController>(meshel, "usageInformation");
        Storyboard::registerScreen<KSChooseConnectionTypeViewController>(meshel, "chooseConnectionType");
        Storyboard::registerScreen<KSConnectionTypeInfoViewController>(meshel, "connectionTypeInfo");
        // The placement, connection and plug-in tip screens come from one shared header but have
        // separate identifiers and makers.
        Storyboard::registerScreen<KSMZPlacementTipsViewController>(meshel, "placementTips");
        Storyboard::registerScreen<KSMZConnectionTipsViewController>(meshel, "connectionTips");
        Storyboard::registerScreen<KSMZPluginTipsViewController>(meshel, "pluginTips");
        Storyboard::registerScreen<KSMZPairingViewController>(meshel, "pairing");
        Storyboard::registerScreen<KSInstallationCompleteViewController>(meshel, "installationComplete");
        Storyboard::registerScreen<KSVidoraConnectionTipsViewController>(meshel, "vidoraConnectionTips");
        Storyboard::registerScreen<KSConnectionQualityTipsViewController>(meshel, "connectionQualityTips");

        const char* connectionTest = kConnectionStoryboardName;
        // The intro and the test screen are registered in the connection storyboard, so their
        // makers must use connectionStoryboard() and not storyboard().
        Storyboard::registerScreen<KSConnectionTestIntroViewController>(connectionTest,
                                                                        "connectionTestIntro");
        Storyboard::registerScreen<KSConnectionTestViewController>(connectionTest, "connectionTest");
        // interactive pairing
        Storyboard::registerScreen<KSMZInteractivePairingViewController>(meshel, "interactivePairing");
        // Wi-Fi configuration check
        Storyboard::registerScreen<KSMZConfigurationResolverViewController>(meshel, "configurationResolver");
        // This is registered with the nib factory by class name, and the closure builds the
        // controller with make_shared. issueResolverConfirmationViewController() looks it up by
        // exactly this string.
        platform::Nib::registerViewController("KSIssueResolverConfirmationViewController", [] {
            return std::make_shared<KSIssueResolverConfirmationViewController>();
        });
        // paired-extender details
        Storyboard::registerScreen<KSMZTopologyNodeDetailsContainerViewController>(meshel,
                                                                                   "nodeDetailsContainer");
        Storyboard::registerScreen<KSMZTopologyNodeDetailsViewController>(meshel, "topologyNodeDetails");
        Storyboard::registerScreen<KSMZOfflineNodeViewController>(meshel, "offlineNodeInfo");
        Storyboard::registerScreen<KSMZLEDBehaviourViewController>(meshel, "ledBehaviour");
    });
}

std::shared_ptr<platform::Storyboard> KSMZViewControllersFactory::storyboard() {
    // Registering first means a caller that only wants the storyboard still finds every
    // main-storyboard screen registered.
    registerScreens();
    // The storyboard is looked up by the same constant that the registrations used.
    return platform::Storyboard::named(kStoryboardName);
}

std::shared_ptr<platform::Storyboard> KSMZViewControllersFactory::connectionStoryboard() {
    registerScreens();
    // This works the same way for the connection storyboard, which holds only the two connection
    // test screens.
    return platform::Storyboard::named(kConnectionStoryboardName);
}

// --- landing and paired extenders ---

std::shared_ptr<KSMZSetupLandingViewController>
KSMZViewControllersFactory::landingScreenContainerViewController() {
    // This is the landing container. Its view model is attached elsewhere, not here.
    return platform::Storyboard::instantiate<KSMZSetupLandingViewController>(storyboard(),
                                                                             "mzSetupLandingView");
}

std::shared_ptr<KSMZSetupLandingErrorViewController>
KSMZViewControllersFactory::landingScreenErrorViewController() {
    // The landing's error screen, made without any error text or delegate set.
    return platform::Storyboard::instantiate<KSMZSetupLandingErrorViewController>(storyboard(),
                                                                                  "mzSetupLandingErrorView");
}

std::shared_ptr<KSMeshelSetupViewController> KSMZViewControllersFactory::meshelSetupViewController() {
    // The intro shown when no extender is paired, under the "meshelLanding" identifier.
    return platform::Storyboard::instantiate<KSMeshelSetupViewController>(storyboard(), "meshelLanding");
}

std::shared_ptr<KSMZTopologyNodesViewController> KSMZViewControllersFactory::topologyNodesViewController() {
    // The paired-extender list. Its viewModel is still empty when this returns.
    return platform::Storyboard::instantiate<KSMZTopologyNodesViewController>(storyboard(), "topologyNodes");
}

// --- interactive pairing and connection test ---

std::shared_ptr<KSMZInteractivePairingViewController>
KSMZViewControllersFactory::interactivePairingViewController() {
    // Interactive pairing, made from the main storyboard.
    return platform::Storyboard::instantiate<KSMZInteractivePairingViewController>(storyboard(),
                                                                                   "interactivePairing");
}

std::shared_ptr<KSConnectionTestViewController> KSMZViewControllersFactory::connectionTestViewController() {
    // The connection test screen must come from the connection storyboard, where "connectionTest"
    // is registered.
    return platform::Storyboard::instantiate<KSConnectionTestViewController>(connectionStoryboard(),
                                                                             "connectionTest");
}

}  // namespace kestrune

// --- setup wizard ---

namespace kestrune {

std::shared_ptr<KSMZRequiredItemsTipsViewController>
KSMZViewControllersFactory::requiredItemsTipsViewController() {
    // The required-items tips screen, under "requiredItems" in the main storyboard.
    return platform::Storyboard::instantiate<KSMZRequiredItemsTipsViewController>(storyboard(),
                                                                                  "requiredItems");
}

std::shared_ptr<KSMZSelectImprovementTypeViewController>
KSMZViewControllersFactory::improvementTypeViewController() {
    // The screen for choosing the improvement type.
    return platform::Storyboard::instantiate<KSMZSelectImprovementTypeViewController>(storyboard(),
                                                                                      "improvementType");
}

std::shared_ptr<KSUsageInformationViewController>
KSMZViewControllersFactory::usageInformationViewController() {
    // The usage information screen of the wizard.
    return platform::Storyboard::instantiate<KSUsageInformationViewController>(storyboard(),
                                                                               "usageInformation");
}

std::shared_ptr<KSChooseConnectionTypeViewController>
KSMZViewControllersFactory::chooseConnectionTypeViewController() {
    // The connection-type choice. Its info screen comes from the next maker.
    return platform::Storyboard::instantiate<KSChooseConnectionTypeViewController>(storyboard(),
                                                                                   "chooseConnectionType");
}

std::shared_ptr<KSConnectionTypeInfoViewController>
KSMZViewControllersFactory::connectionTypeInfoViewController() {
    // The info screen for the connection types.
    return platform::Storyboard::instantiate<KSConnectionTypeInfoViewController>(storyboard(),
                                                                                 "connectionTypeInfo");
}

std::shared_ptr<KSMZPlacementTipsViewController> KSMZViewControllersFactory::placementTipsViewController() {
    // This maker and the next two build the tip screens registered from the shared tips header.
    return platform::Storyboard::instantiate<KSMZPlacementTipsViewController>(storyboard(), "placementTips");
}

std::shared_ptr<KSMZConnectionTipsViewController> KSMZViewControllersFactory::connectionTipsViewController() {
    return platform::Storyboard::instantiate<KSMZConnectionTipsViewController>(storyboard(),
                                                                               "connectionTips");
}

std::shared_ptr<KSMZPluginTipsViewController> KSMZViewControllersFactory::pluginTipsViewController() {
    return platform::Storyboard::instantiate<KSMZPluginTipsViewController>(storyboard(), "pluginTips");
}

std::shared_ptr<KSMZPairingViewController> KSMZViewControllersFactory::pairingViewController() {
    // The wizard's pairing screen, separate from the interactive pairing made above.
    return platform::Storyboard::instantiate<KSMZPairingViewController>(storyboard(), "pairing");
}

std::shared_ptr<KSInstallationCompleteViewController>
KSMZViewControllersFactory::installationCompleteViewController() {
    // The screen that closes a completed installation.
    return platform::Storyboard::instantiate<KSInstallationCompleteViewController>(storyboard(),
                                                                                   "installationComplete");
}

std::shared_ptr<KSVidoraConnectionTipsViewController>
KSMZViewControllersFactory::vidoraConnectionTipsViewController() {
    // Registered under "vidoraConnectionTips" in the main storyboard.
    return platform::Storyboard::instantiate<KSVidoraConnectionTipsViewController>(storyboard(),
                                                                                   "vidoraConnectionTips");
}

std::shared_ptr<KSConnectionQualityTipsViewController>
KSMZViewControllersFactory::connectionQuialityTipsViewController() {
    // The method name is used as it stands; it builds the screen registered under
    // "connectionQualityTips".
    return platform::Storyboard::instantiate<KSConnectionQualityTipsViewController>(storyboard(),
                                                                                    "connectionQualityTips");
}

// --- connection test ---

std::shared_ptr<KSConnectionTestIntroViewController>
KSMZViewControllersFactory::connectionTestIntroViewController() {
    // The intro also comes from the connection storyboard, like the connection test screen.
    return platform::Storyboard::instantiate<KSConnectionTestIntroViewController>(connectionStoryboard(),
                                                                                  "connectionTestIntro");
}

// --- Wi-Fi configuration check ---

std::shared_ptr<KSMZConfigurationResolverViewController>
KSMZViewControllersFactory::configurationResolverViewController() {
    // The Wi-Fi configuration resolver, made from the main storyboard.
    return platform::Storyboard::instantiate<KSMZConfigurationResolverViewController>(
        storyboard(), "configurationResolver");
}

std::shared_ptr<KSIssueResolverConfirmationViewController>
KSMZViewControllersFactory::issueResolverConfirmationViewController() {
    // This path never calls storyboard(), so it registers explicitly. Without that, a first call
    // here would find no nib factory for the name.
    registerScreens();
    // dynamic_pointer_cast gives null if the lookup returns nothing or a controller of another
    // type.
    return std::dynamic_pointer_cast<KSIssueResolverConfirmationViewController>(
        platform::Nib::instantiateViewController("KSIssueResolverConfirmationViewController"));
}

// --- paired-extender details ---

std::shared_ptr<KSMZTopologyNodeDetailsContainerViewController>
KSMZViewControllersFactory::nodeDetailsContainerViewController() {
    // The container that hosts the details screens of one paired extender.
    return platform::Storyboard::instantiate<KSMZTopologyNodeDetailsContainerViewController>(
        storyboard(), "nodeDetailsContainer");
}

std::shared_ptr<KSMZTopologyNodeDetailsViewController>
KSMZViewControllersFactory::topologyNodeDetailsViewController() {
    // The details screen of a paired extender, under "topologyNodeDetails".
    return platform::Storyboard::instantiate<KSMZTopologyNodeDetailsViewController>(storyboard(),
                                                                                    "topologyNodeDetails");
}

std::shared_ptr<KSMZOfflineNodeViewController>
KSMZViewControllersFactory::offlineTopologyNodeDetailsViewController() {
    // The screen for an extender that is not active, registered as "offlineNodeInfo".
    return platform::Storyboard::instantiate<KSMZOfflineNodeViewController>(storyboard(), "offlineNodeInfo");
}

std::shared_ptr<KSMZLEDBehaviourViewController>
KSMZViewControllersFactory::ledBehaviourViewControllerViewController() {
    // The LED behaviour screen, the last of the details screens registered above.
    return platform::Storyboard::instantiate<KSMZLEDBehaviourViewController>(storyboard(), "ledBehaviour");
}

}  // namespace kestrune
