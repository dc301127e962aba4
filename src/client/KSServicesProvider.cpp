#include "client/KSServicesProvider.h"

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

// --- device services ---

// --- flow services ---

void KSServicesProvider::updateParameters(const platform::JSON& parameters) {
    session()->updateConfigurationWithParameters(parameters);
}

}  // namespace kestrune
