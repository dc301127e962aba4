/*
 * Builds and keeps the framework's shared objects on demand, each behind its own getter that makes
 * it on first call and hands out that same object afterwards. Nearly every gateway-facing service
 * is built on the one connector from gatewayConnector(), so all of them talk through a single
 * connection object. Getters that need another object call that object's getter from inside their
 * own factory, which takes the provider's lock a second time on the same thread; the lock is
 * re-entrant for this reason. Host-facing queries get separate instances flagged as host queries,
 * so a flow's end does not cancel them.
 */
#include "client/KSServicesProvider.h"

#include "platform/ui/Device.h"

#include "services/KSMZLEDBrightnessChanger.h"
#include "services/KSMZUnpairRequester.h"
#include "services/KSApplicationSwitchRequester.h"
#include "services/KSUSBDevicesDiscoverer.h"
#include "services/KSWANStatusRequester.h"
#include "services/KSHarbexStatusLEDRequester.h"
#include "services/KSHarbexStatusLEDChanger.h"
#include "services/KSHandsetsDiscoverer.h"
#include "services/KSNodeRenamer.h"
#include "services/KSNodeTypeChanger.h"
#include "services/KSDeviceIconsCache.h"

#include "services/KSMeshelInfoProvider.h"
#include "services/KSMeshelRenamingInfoRequester.h"
#include "services/KSTopologyDiscoverer.h"
#include "services/KSTopologyNodeRequester.h"
#include "services/pairing/KSMZPairingListenerService.h"

#include "services/booster/KSHXConfigurationChecker.h"
#include "services/booster/KSHXDetailsRequester.h"
#include "services/booster/KSHXPresenceChecker.h"
#include "services/KSWLANConfigurationChecker.h"

namespace kestrune {

// Has no dependencies; configurationChecker() and updateParameters() both reach this one session.
std::shared_ptr<KSSession> KSServicesProvider::session() {
    return lazy(session_, [] { return std::make_shared<KSSession>(); });
}

// The first call of any service getter below also makes the connector here, so their order of
// first use does not matter.
std::shared_ptr<KSGatewayConnector> KSServicesProvider::gatewayConnector() {
    return lazy(gatewayConnector_, [] { return KSGatewayConnector::make(); });
}

std::shared_ptr<KSTeardownService> KSServicesProvider::teardownService() {
    return lazy(teardownService_, [] { return std::make_shared<KSTeardownService>(); });
}

std::string KSServicesProvider::currentDeviceName() { return platform::Device::current().name(); }

// --- topology services ---

std::shared_ptr<KSTopologyDiscoverer> KSServicesProvider::topologyDiscoverer() {
    // The flows' discoverer, a distinct object from the one inside meshelInfoProvider(), so the
    // host-query flag set there never touches it.
    return lazy(topologyDiscoverer_, [this] { return std::make_shared<KSTopologyDiscoverer>(gatewayConnector()); });
}

std::shared_ptr<KSMeshelInfoProvider> KSServicesProvider::meshelInfoProvider() {
    // The host's own question: its reads are not a flow's, so a flow that ends meanwhile does not cancel them.
    return lazy(meshelInfoProvider_, [this] {
        // A fresh discoverer rather than topologyDiscoverer(): sharing that one would either mark
        // the flows' reads as the host's or leave the host's reads cancellable by a flow's end.
        auto discoverer = std::make_shared<KSTopologyDiscoverer>(gatewayConnector());
        discoverer->setHostQueries(true);
        return std::make_shared<KSMeshelInfoProvider>(std::move(discoverer));
    });
}

// Made here, or first by meshelNameRequester(), which builds on it.
std::shared_ptr<KSTopologyNodeRequester> KSServicesProvider::topologyNodeRequester() {
    return lazy(topologyNodeRequester_,
                [this] { return std::make_shared<KSTopologyNodeRequester>(gatewayConnector()); });
}

std::shared_ptr<KSMeshelRenamingInfoRequester> KSServicesProvider::meshelNameRequester() {
    // Calls topologyNodeRequester() from inside its factory, taking the lock again on the same
    // thread.
    return lazy(meshelNameRequester_,
                [this] { return std::make_shared<KSMeshelRenamingInfoRequester>(topologyNodeRequester()); });
}

// --- device services ---

std::shared_ptr<KSApplicationSwitchRequester> KSServicesProvider::applicationSwitchRequester() {
    // Each device service below takes the shared connector and nothing else.
    return lazy(applicationSwitchRequester_, [this] { return std::make_shared<KSApplicationSwitchRequester>(gatewayConnector()); });
}

std::shared_ptr<KSUSBDevicesDiscoverer> KSServicesProvider::usbDevicesDiscoverer() {
    return lazy(usbDevicesDiscoverer_, [this] { return std::make_shared<KSUSBDevicesDiscoverer>(gatewayConnector()); });
}

std::shared_ptr<KSWANStatusRequester> KSServicesProvider::wanStatusRequester() {
    return lazy(wanStatusRequester_, [this] { return std::make_shared<KSWANStatusRequester>(gatewayConnector()); });
}

std::shared_ptr<KSHarbexStatusLEDRequester> KSServicesProvider::harbexLEDStatusRequester() {
    return lazy(harbexLEDStatusRequester_, [this] { return std::make_shared<KSHarbexStatusLEDRequester>(gatewayConnector()); });
}

std::shared_ptr<KSHarbexStatusLEDChanger> KSServicesProvider::harbexLEDStatusChanger() {
    return lazy(harbexLEDStatusChanger_, [this] { return std::make_shared<KSHarbexStatusLEDChanger>(gatewayConnector()); });
}

std::shared_ptr<KSHandsetsDiscoverer> KSServicesProvider::handsetsDiscoverer() {
    return lazy(handsetsDiscoverer_, [this] { return std::make_shared<KSHandsetsDiscoverer>(gatewayConnector()); });
}

std::shared_ptr<KSNodeRenamer> KSServicesProvider::nodeRenamer() {
    return lazy(nodeRenamer_, [this] { return std::make_shared<KSNodeRenamer>(gatewayConnector()); });
}

std::shared_ptr<KSNodeTypeChanger> KSServicesProvider::nodeTypeChanger() {
    return lazy(nodeTypeChanger_, [this] { return std::make_shared<KSNodeTypeChanger>(gatewayConnector()); });
}

std::shared_ptr<KSDeviceIconsCache> KSServicesProvider::deviceIconsCache() {
    // Has no dependencies; a flow's teardown clears its contents through resetCache() but keeps
    // this object.
    return lazy(deviceIconsCache_, [] { return std::make_shared<KSDeviceIconsCache>(); });
}

// --- flow services ---

std::shared_ptr<KSMZPairingListenerService> KSServicesProvider::mzPairingListener() {
    return lazy(mzPairingListener_, [this] { return std::make_shared<KSMZPairingListenerService>(gatewayConnector()); });
}

// booster
std::shared_ptr<KSHXConfigurationChecker> KSServicesProvider::hxConfigurationChecker() {
    // The checker the booster flow uses; a separate object from boosterStatusQueryChecker()
    // although both have the same type.
    return lazy(hxConfigurationChecker_, [this] { return std::make_shared<KSHXConfigurationChecker>(gatewayConnector()); });
}

std::shared_ptr<KSHXConfigurationChecker> KSServicesProvider::boosterStatusQueryChecker() {
    // Same type as hxConfigurationChecker() but a second instance, marked as host queries so the
    // host's status query survives a flow's teardown.
    return lazy(boosterStatusQueryChecker_, [this] {
        auto checker = std::make_shared<KSHXConfigurationChecker>(gatewayConnector());
        checker->setHostQueries(true);
        return checker;
    });
}

std::shared_ptr<KSHXDetailsRequester> KSServicesProvider::hxDetailsRequester() {
    return lazy(hxDetailsRequester_, [this] { return std::make_shared<KSHXDetailsRequester>(gatewayConnector()); });
}

std::shared_ptr<KSHXPresenceChecker> KSServicesProvider::hxPresenceChecker() {
    return lazy(hxPresenceChecker_, [this] { return std::make_shared<KSHXPresenceChecker>(gatewayConnector()); });
}

std::shared_ptr<KSWLANConfigurationChecker> KSServicesProvider::configurationChecker() {
    // The only getter here built on both the connector and the session, so its first call can make
    // either.
    return lazy(configurationChecker_,
                [this] { return std::make_shared<KSWLANConfigurationChecker>(gatewayConnector(), session()); });
}

std::shared_ptr<KSMZLEDBrightnessChanger> KSServicesProvider::ledBrightnessChanger() {
    return lazy(ledBrightnessChanger_, [this] { return std::make_shared<KSMZLEDBrightnessChanger>(gatewayConnector()); });
}

std::shared_ptr<KSMZUnpairRequester> KSServicesProvider::unpairRequester() {
    return lazy(unpairRequester_, [this] { return std::make_shared<KSMZUnpairRequester>(gatewayConnector()); });
}

void KSServicesProvider::updateParameters(const platform::JSON& parameters) {
    // Makes the session first if no getter has yet.
    session()->updateConfigurationWithParameters(parameters);
}

}  // namespace kestrune
