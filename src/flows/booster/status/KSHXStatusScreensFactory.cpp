// The booster screen factory's makers for the status table, its tips screens and the LED behaviour screen.
#include "flows/booster/KSHXViewControllersFactory.h"
#include "flows/booster/status/KSHXLEDBehaviourViewController.h"
#include "flows/booster/status/KSHXStatusTableViewController.h"
#include "flows/booster/status/KSHXStatusTipsViewControllers.h"

namespace kestrune {
void KSHXViewControllersFactory::registerStatusScreens() {
    platform::Storyboard::registerScreen<KSHXStatusTableViewController>(kStoryboardName, kBoosterStatus);
    platform::Storyboard::registerScreen<KSHXLinkQualityTipsViewController>(kStoryboardName,
                                                                            kLinkQualityTips);
    platform::Storyboard::registerScreen<KSHXSignalStrengthTipsViewController>(kStoryboardName,
                                                                               kSignalStrengthTips);
    platform::Storyboard::registerScreen<KSHXOfflineTipsViewController>(kStoryboardName, kOfflineTips);
    platform::Storyboard::registerScreen<KSHXLEDBehaviourViewController>(kStoryboardName, kLEDBehaviour);
}

std::shared_ptr<KSHXStatusTableViewController> KSHXViewControllersFactory::boosterStatusViewController() {
    return platform::Storyboard::instantiate<KSHXStatusTableViewController>(storyboard(), kBoosterStatus);
}

std::shared_ptr<KSHXLinkQualityTipsViewController>
KSHXViewControllersFactory::linkQualityTipsViewController() {
    return platform::Storyboard::instantiate<KSHXLinkQualityTipsViewController>(storyboard(),
                                                                                kLinkQualityTips);
}

std::shared_ptr<KSHXSignalStrengthTipsViewController>
KSHXViewControllersFactory::signalStrengthTipsViewController() {
    return platform::Storyboard::instantiate<KSHXSignalStrengthTipsViewController>(storyboard(),
                                                                                   kSignalStrengthTips);
}

std::shared_ptr<KSHXOfflineTipsViewController> KSHXViewControllersFactory::offlineTipsViewController() {
    return platform::Storyboard::instantiate<KSHXOfflineTipsViewController>(storyboard(), kOfflineTips);
}

std::shared_ptr<KSHXLEDBehaviourViewController> KSHXViewControllersFactory::ledBehaviourViewController() {
    return platform::Storyboard::instantiate<KSHXLEDBehaviourViewController>(storyboard(), kLEDBehaviour);
}

}  // namespace kestrune
