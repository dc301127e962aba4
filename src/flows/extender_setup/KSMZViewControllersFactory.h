#pragma once
// Makes every screen of the extender flows by its storyboard identifier: the storyboard "Meshel" (setup landing,
// wizard steps, paired extenders and their management) and "ConnectionTest" (the connection test). Coordinators
// never make these screens themselves: they call the factory, then set the screen's delegate or view model.
//
//   auto landing = KSMZViewControllersFactory::landingScreenContainerViewController();
//   auto intro = KSMZViewControllersFactory::meshelSetupViewController();
//
// Each call answers a new screen whose view is not loaded yet. The screens are registered under their
// storyboard the first time the factory is used.
//
// Adding a screen: declare its class below, add its maker to registerScreens() in the .cpp (one line in the
// block of its storyboard) and one method that instantiates it by its identifier.
#include <memory>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

namespace kestrune {

// --- landing and paired extenders ---
class KSMZSetupLandingViewController;
class KSMZSetupLandingErrorViewController;
class KSMeshelSetupViewController;
class KSMZTopologyNodesViewController;
// --- setup wizard ---
class KSMZRequiredItemsTipsViewController;
class KSMZSelectImprovementTypeViewController;
class KSUsageInformationViewController;
class KSChooseConnectionTypeViewController;
class KSConnectionTypeInfoViewController;
class KSMZPlacementTipsViewController;
class KSMZConnectionTipsViewController;
class KSMZPluginTipsViewController;
class KSMZPairingViewController;
class KSInstallationCompleteViewController;
class KSVidoraConnectionTipsViewController;
class KSConnectionQualityTipsViewController;
class KSConnectionTestIntroViewController;
// --- interactive pairing and connection test ---
class KSMZInteractivePairingViewController;
class KSConnectionTestViewController;
// --- Wi-Fi configuration check ---
class KSMZConfigurationResolverViewController;
class KSIssueResolverConfirmationViewController;
// --- paired-extender details ---
class KSMZTopologyNodeDetailsContainerViewController;
class KSMZTopologyNodeDetailsViewController;
class KSMZOfflineNodeViewController;
class KSMZLEDBehaviourViewController;

class KSMZViewControllersFactory {
public:
    static constexpr const char* kStoryboardName = "Meshel";
    static constexpr const char* kConnectionStoryboardName = "ConnectionTest";

    static platform::Bundle& bundle();
    /// "Meshel".
    static std::shared_ptr<platform::Storyboard> storyboard();
    /// "ConnectionTest".
    static std::shared_ptr<platform::Storyboard> connectionStoryboard();

    // --- landing and paired extenders ("Meshel") ---
    static std::shared_ptr<KSMZSetupLandingViewController> landingScreenContainerViewController();
    static std::shared_ptr<KSMZSetupLandingErrorViewController> landingScreenErrorViewController();
    static std::shared_ptr<KSMeshelSetupViewController> meshelSetupViewController();
    static std::shared_ptr<KSMZTopologyNodesViewController> topologyNodesViewController();

    // --- setup wizard ("Meshel") ---
    static std::shared_ptr<KSMZRequiredItemsTipsViewController> requiredItemsTipsViewController();
    static std::shared_ptr<KSMZSelectImprovementTypeViewController> improvementTypeViewController();
    static std::shared_ptr<KSUsageInformationViewController> usageInformationViewController();
    static std::shared_ptr<KSChooseConnectionTypeViewController> chooseConnectionTypeViewController();
    static std::shared_ptr<KSConnectionTypeInfoViewController> connectionTypeInfoViewController();
    static std::shared_ptr<KSMZPlacementTipsViewController> placementTipsViewController();
    static std::shared_ptr<KSMZConnectionTipsViewController> connectionTipsViewController();
    static std::shared_ptr<KSMZPluginTipsViewController> pluginTipsViewController();
    static std::shared_ptr<KSMZPairingViewController> pairingViewController();
    static std::shared_ptr<KSInstallationCompleteViewController> installationCompleteViewController();
    static std::shared_ptr<KSVidoraConnectionTipsViewController> vidoraConnectionTipsViewController();
    /// The connection quality tips lie in "Meshel", not in "ConnectionTest".
    static std::shared_ptr<KSConnectionQualityTipsViewController> connectionQuialityTipsViewController();

    // --- connection test ("ConnectionTest") ---
    static std::shared_ptr<KSConnectionTestIntroViewController> connectionTestIntroViewController();
    // --- interactive pairing ("Meshel") and connection test ("ConnectionTest") ---
    static std::shared_ptr<KSMZInteractivePairingViewController> interactivePairingViewController();
    static std::shared_ptr<KSConnectionTestViewController> connectionTestViewController();
    // --- Wi-Fi configuration check ---
    /// "configurationResolver" of "Meshel": one issue of the check.
    static std::shared_ptr<KSMZConfigurationResolverViewController> configurationResolverViewController();
    /// The merge confirmation, from its own nib (named after its class) in the framework bundle.
    static std::shared_ptr<KSIssueResolverConfirmationViewController> issueResolverConfirmationViewController();
    // --- paired-extender details ("Meshel") ---
    static std::shared_ptr<KSMZTopologyNodeDetailsContainerViewController> nodeDetailsContainerViewController();
    static std::shared_ptr<KSMZTopologyNodeDetailsViewController> topologyNodeDetailsViewController();
    static std::shared_ptr<KSMZOfflineNodeViewController> offlineTopologyNodeDetailsViewController();
    static std::shared_ptr<KSMZLEDBehaviourViewController> ledBehaviourViewControllerViewController();

    /// Registers the screens above under their storyboards (done once; the makers call it).
    static void registerScreens();
};

}  // namespace kestrune
