#include "flows/wifi_test/KSWTViewControllersFactory.h"

#include <mutex>

#include "flows/wifi_test/KSWTAdditionalInfoViewController.h"
#include "flows/wifi_test/KSWTMainViewController.h"
#include "flows/wifi_test/KSWTSuggestionsViewController.h"
#include "flows/wifi_test/KSWTTipsViewControllers.h"
#include "platform/ui/ViewController.h"

namespace kestrune {

platform::Bundle& KSWTViewControllersFactory::bundle() { return platform::Bundle::framework(); }

void KSWTViewControllersFactory::registerWLANTestScreens() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto add = [](const char* identifier, platform::Storyboard::Maker maker) {
            platform::Storyboard::registerMaker(kStoryboardName, identifier, std::move(maker));
        };
        add("landing", [] { return std::make_shared<KSWTMainViewController>(); });
        add("additionalInfo", [] { return std::make_shared<KSWTAdditionalInfoViewController>(); });
        add("suggestions", [] { return std::make_shared<KSWTSuggestionsViewController>(); });
        add("harbexStatus", [] { return std::make_shared<KSWTHarbexStatusViewController>(); });
        add("wlanRange", [] { return std::make_shared<KSWTWLANRangeViewController>(); });
        add("harbexPositioning", [] { return std::make_shared<KSWTHarbexPositioningViewController>(); });
        add("meshelPositioning", [] { return std::make_shared<KSWTMeshelPositioningViewController>(); });
        add("cableConnection", [] { return std::make_shared<KSWTCableConnectionViewController>(); });
    });
}

std::shared_ptr<platform::Storyboard> KSWTViewControllersFactory::storyboard() {
    registerWLANTestScreens();
    return platform::Storyboard::named(kStoryboardName);
}

namespace {

template <typename T>
std::shared_ptr<T> instantiate(const char* identifier) {
    auto storyboard = KSWTViewControllersFactory::storyboard();
    return storyboard ? std::dynamic_pointer_cast<T>(storyboard->instantiateViewController(identifier)) : nullptr;
}

}  // namespace

std::shared_ptr<KSWTMainViewController> KSWTViewControllersFactory::mainViewController() {
    return instantiate<KSWTMainViewController>("landing");
}

std::shared_ptr<KSWTAdditionalInfoViewController> KSWTViewControllersFactory::additionalInfoViewController() {
    return instantiate<KSWTAdditionalInfoViewController>("additionalInfo");
}

std::shared_ptr<KSWTSuggestionsViewController> KSWTViewControllersFactory::suggestionsViewController() {
    return instantiate<KSWTSuggestionsViewController>("suggestions");
}

std::shared_ptr<KSWTHarbexStatusViewController> KSWTViewControllersFactory::harbexStatusViewController() {
    return instantiate<KSWTHarbexStatusViewController>("harbexStatus");
}

std::shared_ptr<KSWTWLANRangeViewController> KSWTViewControllersFactory::wlanRangeViewController() {
    return instantiate<KSWTWLANRangeViewController>("wlanRange");
}

std::shared_ptr<KSWTHarbexPositioningViewController> KSWTViewControllersFactory::harbexPositioningViewController() {
    return instantiate<KSWTHarbexPositioningViewController>("harbexPositioning");
}

std::shared_ptr<KSWTMeshelPositioningViewController> KSWTViewControllersFactory::meshelPositioningViewController() {
    return instantiate<KSWTMeshelPositioningViewController>("meshelPositioning");
}

std::shared_ptr<KSWTCableConnectionViewController> KSWTViewControllersFactory::cableConnectionViewController() {
    return instantiate<KSWTCableConnectionViewController>("cableConnection");
}

}  // namespace kestrune
