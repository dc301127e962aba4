// The booster screen factory's makers for the status table, its tips screens and the LED behaviour screen.
#include "flows/booster/KSHXViewControllersFactory.h"
#include "flows/booster/status/KSHXLEDBehaviourViewController.h"
#include "flows/booster/status/KSHXStatusTableViewController.h"
#include "flows/booster/status/KSHXStatusTipsViewControllers.h"

namespace kestrune {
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

void KSHXViewControllersFactory::registerStatusScreens() {
    registerScreen<KSHXStatusTableViewController>(kBoosterStatus);
    registerScreen<KSHXLinkQualityTipsViewController>(kLinkQualityTips);
    registerScreen<KSHXSignalStrengthTipsViewController>(kSignalStrengthTips);
    registerScreen<KSHXOfflineTipsViewController>(kOfflineTips);
    registerScreen<KSHXLEDBehaviourViewController>(kLEDBehaviour);
}

std::shared_ptr<KSHXStatusTableViewController> KSHXViewControllersFactory::boosterStatusViewController() {
    return instantiate<KSHXStatusTableViewController>(kBoosterStatus);
}

std::shared_ptr<KSHXLinkQualityTipsViewController> KSHXViewControllersFactory::linkQualityTipsViewController() {
    return instantiate<KSHXLinkQualityTipsViewController>(kLinkQualityTips);
}

std::shared_ptr<KSHXSignalStrengthTipsViewController> KSHXViewControllersFactory::signalStrengthTipsViewController() {
    return instantiate<KSHXSignalStrengthTipsViewController>(kSignalStrengthTips);
}

std::shared_ptr<KSHXOfflineTipsViewController> KSHXViewControllersFactory::offlineTipsViewController() {
    return instantiate<KSHXOfflineTipsViewController>(kOfflineTips);
}

std::shared_ptr<KSHXLEDBehaviourViewController> KSHXViewControllersFactory::ledBehaviourViewController() {
    return instantiate<KSHXLEDBehaviourViewController>(kLEDBehaviour);
}

}  // namespace kestrune
