#include "flows/extender_setup/KSMZViewControllersFactory.h"

#include <mutex>

#include "flows/extender_config/details/KSMZLEDBehaviourViewController.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsContainerViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewController.h"
#include "flows/extender_setup/KSMZSetupLandingErrorViewController.h"
#include "flows/extender_setup/KSMZSetupLandingViewController.h"
#include "flows/extender_setup/KSMZTopologyNodesViewController.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"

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
