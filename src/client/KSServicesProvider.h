#pragma once
// The one container of shared objects, handed to every coordinator and view model as `services`. Each getter
// makes its object on first use, under the provider's (re-entrant) lock, and keeps it for the life of the
// client: every flow talks to the same connector, session and services.
//
//   auto connector = services->gatewayConnector();   // made now, the same object ever after
//   auto phone = services->currentDeviceName();      // the phone's name as the platform gives it now
#include <memory>
#include <mutex>
#include <string>

#include "client/KSSession.h"
#include "client/KSTeardownService.h"
#include "gateway/KSGatewayConnector.h"
#include "platform/foundation/JSON.h"

namespace kestrune {

class KSServicesProvider {
public:
    std::shared_ptr<KSSession> session();
    std::shared_ptr<KSGatewayConnector> gatewayConnector();
    std::shared_ptr<KSTeardownService> teardownService();

    // --- topology services ---
    std::shared_ptr<class KSTopologyDiscoverer> topologyDiscoverer();
    std::shared_ptr<class KSMeshelInfoProvider> meshelInfoProvider();
    std::shared_ptr<class KSTopologyNodeRequester> topologyNodeRequester();
    std::shared_ptr<class KSMeshelRenamingInfoRequester> meshelNameRequester();

    // --- device services ---
    std::shared_ptr<class KSApplicationSwitchRequester> applicationSwitchRequester();
    std::shared_ptr<class KSUSBDevicesDiscoverer> usbDevicesDiscoverer();
    std::shared_ptr<class KSWANStatusRequester> wanStatusRequester();
    std::shared_ptr<class KSHarbexStatusLEDRequester> harbexLEDStatusRequester();
    std::shared_ptr<class KSHarbexStatusLEDChanger> harbexLEDStatusChanger();
    std::shared_ptr<class KSHandsetsDiscoverer> handsetsDiscoverer();
    std::shared_ptr<class KSNodeRenamer> nodeRenamer();
    std::shared_ptr<class KSNodeTypeChanger> nodeTypeChanger();
    std::shared_ptr<class KSDeviceIconsCache> deviceIconsCache();

    // --- flow services ---
    std::shared_ptr<class KSMZPairingListenerService> mzPairingListener();
    /// The Wi-Fi configuration check of the extender setup, on the connector and the session.
    std::shared_ptr<class KSWLANConfigurationChecker> configurationChecker();

    // booster
    std::shared_ptr<class KSHXConfigurationChecker> hxConfigurationChecker();
    /// The booster check behind the host's status query: its reads are the host's own, not a flow's.
    std::shared_ptr<class KSHXConfigurationChecker> boosterStatusQueryChecker();
    std::shared_ptr<class KSHXDetailsRequester> hxDetailsRequester();
    std::shared_ptr<class KSHXPresenceChecker> hxPresenceChecker();
    std::shared_ptr<class KSMZLEDBrightnessChanger> ledBrightnessChanger();
    std::shared_ptr<class KSMZUnpairRequester> unpairRequester();

    /// The phone's own device name, read from the platform at each call: no field, no lock (a name the user
    /// changes meanwhile shows at the next read). Static, so a class-level factory can ask it too.
    static std::string currentDeviceName();

    /// Passes the host's switches to the session.
    void updateParameters(const platform::JSON& parameters);

private:
    template <typename T, typename Make>
    std::shared_ptr<T> lazy(std::shared_ptr<T>& field, Make make) {
        std::lock_guard lock(mutex_);
        if (!field) field = make();
        return field;
    }

    std::recursive_mutex mutex_;
    std::shared_ptr<KSSession> session_;
    std::shared_ptr<KSGatewayConnector> gatewayConnector_;
    std::shared_ptr<KSTeardownService> teardownService_;
    // fields: topology services
    std::shared_ptr<class KSTopologyDiscoverer> topologyDiscoverer_;
    std::shared_ptr<class KSMeshelInfoProvider> meshelInfoProvider_;
    std::shared_ptr<class KSTopologyNodeRequester> topologyNodeRequester_;
    std::shared_ptr<class KSMeshelRenamingInfoRequester> meshelNameRequester_;

    // fields: device services
    std::shared_ptr<class KSApplicationSwitchRequester> applicationSwitchRequester_;
    std::shared_ptr<class KSUSBDevicesDiscoverer> usbDevicesDiscoverer_;
    std::shared_ptr<class KSWANStatusRequester> wanStatusRequester_;
    std::shared_ptr<class KSHarbexStatusLEDRequester> harbexLEDStatusRequester_;
    std::shared_ptr<class KSHarbexStatusLEDChanger> harbexLEDStatusChanger_;
    std::shared_ptr<class KSHandsetsDiscoverer> handsetsDiscoverer_;
    std::shared_ptr<class KSNodeRenamer> nodeRenamer_;
    std::shared_ptr<class KSNodeTypeChanger> nodeTypeChanger_;
    std::shared_ptr<class KSDeviceIconsCache> deviceIconsCache_;

    // fields: flow services
    std::shared_ptr<class KSMZPairingListenerService> mzPairingListener_;

    // booster
    std::shared_ptr<class KSHXConfigurationChecker> hxConfigurationChecker_;
    std::shared_ptr<class KSHXConfigurationChecker> boosterStatusQueryChecker_;
    std::shared_ptr<class KSHXDetailsRequester> hxDetailsRequester_;
    std::shared_ptr<class KSHXPresenceChecker> hxPresenceChecker_;
    std::shared_ptr<class KSWLANConfigurationChecker> configurationChecker_;
    std::shared_ptr<class KSMZLEDBrightnessChanger> ledBrightnessChanger_;
    std::shared_ptr<class KSMZUnpairRequester> unpairRequester_;
};

}  // namespace kestrune
