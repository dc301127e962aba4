#pragma once
// Makes the screens of the booster flow's storyboard "Skyrel" by their identifiers. Every call answers a new
// screen; nothing is cached. The screens are registered under "Skyrel" the first time the factory is used.
//
//   auto landing = KSHXViewControllersFactory::landingViewController();
//   auto intro = KSHXViewControllersFactory::hxIntroViewController();
//
// The three landing screens keep identifiers in the class-name style ("KSSkyrelIntro", "KSHXLandingView",
// "KSHXLandingErrorView"); every other identifier is the screen's lower-camel name.
//
// Trap: a screen whose maker is not registered answers nullptr (the toolkit reports the missing identifier).
#include <memory>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Storyboard.h"

namespace kestrune {

class KSHXIntroViewController;
class KSHXLandingViewController;
class KSHXLandingErrorViewController;

class KSHXViewControllersFactory {
public:
    static constexpr const char* kStoryboardName = "Skyrel";

    // --- identifiers of the storyboard ---
    static constexpr const char* kIntro = "KSSkyrelIntro";
    static constexpr const char* kLanding = "KSHXLandingView";
    static constexpr const char* kLandingError = "KSHXLandingErrorView";
    static constexpr const char* kPreparation = "preparation";
    static constexpr const char* kReceptionCheck = "receptionCheck";
    static constexpr const char* kWindowPreparation = "windowPreparation";
    static constexpr const char* kSecurityInformation = "securityInformation";
    static constexpr const char* kAttention = "attention";
    static constexpr const char* kPositioning = "positioning";
    static constexpr const char* kOutsidePositioning = "outsidePositioning";
    static constexpr const char* kAntennaConnection = "antennaConnection";
    static constexpr const char* kPortsInformation = "portsInformation";
    static constexpr const char* kIndoorPositioning = "indoorPositioning";
    static constexpr const char* kSwitchOn = "switchOn";
    static constexpr const char* kConnectionType = "connectionType";
    static constexpr const char* kCableConnection = "cableConnection";
    static constexpr const char* kInstallationComplete = "installationComplete";
    static constexpr const char* kPairingInstructions = "pairingInstructions";
    static constexpr const char* kLEDBehaviour = "ledBehaviour";
    static constexpr const char* kSecurityMechanism = "securityMechanism";
    static constexpr const char* kBoosterStatus = "boosterStatus";
    static constexpr const char* kSignalStrengthTips = "signalStrengthTips";
    static constexpr const char* kLinkQualityTips = "linkQualityTips";
    static constexpr const char* kOfflineTips = "offlineTips";
    static constexpr const char* kDirectConnectionWarning = "directConnectionWarning";

    static platform::Bundle& bundle();
    static std::shared_ptr<platform::Storyboard> storyboard();

    static std::shared_ptr<KSHXIntroViewController> hxIntroViewController();
    static std::shared_ptr<KSHXLandingViewController> landingViewController();
    static std::shared_ptr<KSHXLandingErrorViewController> landingScreenErrorViewController();

    /// Registers the booster screens under "Skyrel" (done once; the makers call it).
    static void registerSkyrelScreens();
};

}  // namespace kestrune
