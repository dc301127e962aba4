#include "flows/booster/KSHXViewControllersFactory.h"

#include <mutex>

#include "flows/booster/KSHXIntroViewController.h"
#include "flows/booster/KSHXLandingErrorViewController.h"
#include "flows/booster/KSHXLandingViewController.h"
#include "platform/ui/ViewController.h"

namespace kestrune {

platform::Bundle& KSHXViewControllersFactory::bundle() { return platform::Bundle::framework(); }

namespace {

template <typename T>
void registerScreen(const char* identifier) {
    platform::Storyboard::registerMaker(KSHXViewControllersFactory::kStoryboardName, identifier,
                                        [] { return std::make_shared<T>(); });
}

template <typename T>
std::shared_ptr<T> instantiate(const char* identifier) {
    auto storyboard = KSHXViewControllersFactory::storyboard();
    return storyboard ? std::dynamic_pointer_cast<T>(storyboard->instantiateViewController(identifier)) : nullptr;
}

}  // namespace

void KSHXViewControllersFactory::registerSkyrelScreens() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerScreen<KSHXIntroViewController>(kIntro);
        registerScreen<KSHXLandingViewController>(kLanding);
        registerScreen<KSHXLandingErrorViewController>(kLandingError);
    });
}

std::shared_ptr<platform::Storyboard> KSHXViewControllersFactory::storyboard() {
    registerSkyrelScreens();
    return platform::Storyboard::named(kStoryboardName);
}

std::shared_ptr<KSHXIntroViewController> KSHXViewControllersFactory::hxIntroViewController() {
    return instantiate<KSHXIntroViewController>(kIntro);
}

std::shared_ptr<KSHXLandingViewController> KSHXViewControllersFactory::landingViewController() {
    return instantiate<KSHXLandingViewController>(kLanding);
}

std::shared_ptr<KSHXLandingErrorViewController> KSHXViewControllersFactory::landingScreenErrorViewController() {
    return instantiate<KSHXLandingErrorViewController>(kLandingError);
}

}  // namespace kestrune
