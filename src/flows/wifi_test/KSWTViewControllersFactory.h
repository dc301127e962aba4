#pragma once
// Makes the screens of the Wi-Fi test's storyboard "WLANTest" by their identifiers (registered the first time
// the factory is used): "landing", "additionalInfo", "suggestions", "harbexStatus", "wlanRange",
// "harbexPositioning", "meshelPositioning" and "cableConnection".
//
//   auto main = KSWTViewControllersFactory::mainViewController();
//   auto sheet = KSWTViewControllersFactory::additionalInfoViewController();
#include <memory>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Storyboard.h"

namespace kestrune {

class KSWTMainViewController;
class KSWTAdditionalInfoViewController;
class KSWTSuggestionsViewController;
class KSWTHarbexStatusViewController;
class KSWTWLANRangeViewController;
class KSWTHarbexPositioningViewController;
class KSWTMeshelPositioningViewController;
class KSWTCableConnectionViewController;

class KSWTViewControllersFactory {
public:
    static constexpr const char* kStoryboardName = "WLANTest";

    static platform::Bundle& bundle();
    static std::shared_ptr<platform::Storyboard> storyboard();

    static std::shared_ptr<KSWTMainViewController> mainViewController();
    static std::shared_ptr<KSWTAdditionalInfoViewController> additionalInfoViewController();
    static std::shared_ptr<KSWTSuggestionsViewController> suggestionsViewController();
    static std::shared_ptr<KSWTHarbexStatusViewController> harbexStatusViewController();
    static std::shared_ptr<KSWTWLANRangeViewController> wlanRangeViewController();
    static std::shared_ptr<KSWTHarbexPositioningViewController> harbexPositioningViewController();
    static std::shared_ptr<KSWTMeshelPositioningViewController> meshelPositioningViewController();
    static std::shared_ptr<KSWTCableConnectionViewController> cableConnectionViewController();

    /// Registers the screens above under "WLANTest" (done once; the makers call it).
    static void registerWLANTestScreens();
};

}  // namespace kestrune
