#include "flows/wifi_test/KSWTViewControllersFactory.h"

#include <mutex>

#include "flows/wifi_test/KSWTAdditionalInfoViewController.h"
#include "flows/wifi_test/KSWTMainViewController.h"
#include "flows/wifi_test/KSWTSuggestionsViewController.h"
#include "flows/wifi_test/KSWTTipsViewControllers.h"
#include "platform/ui/ViewController.h"
#include "support/KSResources.h"

namespace kestrune {

platform::Bundle& KSWTViewControllersFactory::bundle() {
    return KSFrameworkBundle();
}

void KSWTViewControllersFactory::registerWLANTestScreens() {
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::Storyboard;
        Storyboard::registerScreen<KSWTMainViewController>(kStoryboardName, "landing");
        Storyboard::registerScreen<KSWTAdditionalInfoViewController>(kStoryboardName, "additionalInfo");
        Storyboard::registerScreen<KSWTSuggestionsViewController>(kStoryboardName, "suggestions");
        Storyboard::registerScreen<KSWTHarbexStatusViewController>(kStoryboardName, "harbexStatus");
        Storyboard::registerScreen<KSWTWLANRangeViewController>(kStoryboardName, "wlanRange");
        Storyboard::registerScreen<KSWTHarbexPositioningViewController>(kStoryboardName, "harbexPositioning");
        Storyboard::registerScreen<KSWTMeshelPositioningViewController>(kStoryboardName, "meshelPositioning");
        Storyboard::registerScreen<KSWTCableConnectionViewController>(kStoryboardName, "cableConnection");
    });
}

std::shared_ptr<platform::Storyboard> KSWTViewControllersFactory::storyboard() {
    registerWLANTestScreens();
    return platform::Storyboard::named(kStoryboardName);
}

std::shared_ptr<KSWTMainViewController> KSWTViewControllersFactory::mainViewController() {
    return platform::Storyboard::instantiate<KSWTMainViewController>(storyboard(), "landing");
}

std::shared_ptr<KSWTAdditionalInfoViewController> KSWTViewControllersFactory::additionalInfoViewController() {
    return platform::Storyboard::instantiate<KSWTAdditionalInfoViewController>(storyboard(),
                                                                               "additionalInfo");
}

std::shared_ptr<KSWTSuggestionsViewController> KSWTViewControllersFactory::suggestionsViewController() {
    return platform::Storyboard::instantiate<KSWTSuggestionsViewController>(storyboard(), "suggestions");
}

std::shared_ptr<KSWTHarbexStatusViewController> KSWTViewControllersFactory::harbexStatusViewController() {
    return platform::Storyboard::instantiate<KSWTHarbexStatusViewController>(storyboard(), "harbexStatus");
}

std::shared_ptr<KSWTWLANRangeViewController> KSWTViewControllersFactory::wlanRangeViewController() {
    return platform::Storyboard::instantiate<KSWTWLANRangeViewController>(storyboard(), "wlanRange");
}

std::shared_ptr<KSWTHarbexPositioningViewController>
KSWTViewControllersFactory::harbexPositioningViewController() {
    return platform::Storyboard::instantiate<KSWTHarbexPositioningViewController>(storyboard(),
                                                                                  "harbexPositioning");
}

std::shared_ptr<KSWTMeshelPositioningViewController>
KSWTViewControllersFactory::meshelPositioningViewController() {
    return platform::Storyboard::instantiate<KSWTMeshelPositioningViewController>(storyboard(),
                                                                                  "meshelPositioning");
}

std::shared_ptr<KSWTCableConnectionViewController>
KSWTViewControllersFactory::cableConnectionViewController() {
    return platform::Storyboard::instantiate<KSWTCableConnectionViewController>(storyboard(),
                                                                                "cableConnection");
}

}  // namespace kestrune
