#pragma once
// The one container of shared objects, handed to every coordinator and view model as `services`. Each getter
// makes its object on first use, under the provider's (re-entrant) lock, and keeps it for the life of the
// client: every flow talks to the same connector, session and services.
//
//   auto connector = services->gatewayConnector();   // made now, the same object ever after
#include <memory>
#include <mutex>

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

    // --- flow services ---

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

    // fields: flow services
};

}  // namespace kestrune
