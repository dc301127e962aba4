#include "client/KSServicesProvider.h"

#include "services/KSMeshelInfoProvider.h"
#include "services/KSMeshelRenamingInfoRequester.h"
#include "services/KSTopologyDiscoverer.h"
#include "services/KSTopologyNodeRequester.h"

namespace kestrune {

std::shared_ptr<KSSession> KSServicesProvider::session() {
    return lazy(session_, [] { return std::make_shared<KSSession>(); });
}

std::shared_ptr<KSGatewayConnector> KSServicesProvider::gatewayConnector() {
    return lazy(gatewayConnector_, [] { return KSGatewayConnector::make(); });
}

std::shared_ptr<KSTeardownService> KSServicesProvider::teardownService() {
    return lazy(teardownService_, [] { return std::make_shared<KSTeardownService>(); });
}

// --- topology services ---

std::shared_ptr<KSTopologyDiscoverer> KSServicesProvider::topologyDiscoverer() {
    return lazy(topologyDiscoverer_, [this] { return std::make_shared<KSTopologyDiscoverer>(gatewayConnector()); });
}

std::shared_ptr<KSMeshelInfoProvider> KSServicesProvider::meshelInfoProvider() {
    return lazy(meshelInfoProvider_, [this] { return std::make_shared<KSMeshelInfoProvider>(topologyDiscoverer()); });
}

std::shared_ptr<KSTopologyNodeRequester> KSServicesProvider::topologyNodeRequester() {
    return lazy(topologyNodeRequester_,
                [this] { return std::make_shared<KSTopologyNodeRequester>(gatewayConnector()); });
}

std::shared_ptr<KSMeshelRenamingInfoRequester> KSServicesProvider::meshelNameRequester() {
    return lazy(meshelNameRequester_,
                [this] { return std::make_shared<KSMeshelRenamingInfoRequester>(topologyNodeRequester()); });
}

// --- device services ---

// --- flow services ---

void KSServicesProvider::updateParameters(const platform::JSON& parameters) {
    session()->updateConfigurationWithParameters(parameters);
}

}  // namespace kestrune
