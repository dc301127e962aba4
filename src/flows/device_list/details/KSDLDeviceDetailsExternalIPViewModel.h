#pragma once
// Keeps the gateway's external IPv4 address current while the gateway's details are shown: one request at
// creation, then one 5.0 s after each answer (success or failure). A success also stores the address in the
// session; a failure clears both.
//
//   auto poller = KSDLDeviceDetailsExternalIPViewModel::make(services);
//   poller->onModelDidChange = [] { ... };   // each answer
//   poller->extIPv4Address();                // nullopt until the first success
//
// Each poll belongs to the flow of the poll before it (the first: KSFlowScope::current() when made): the timer is
// armed by an answer, bound to the poller and to that flow, and the flow current when it fires, another one
// launched over the details, has no say.
//
// Trap: the timer holds the poller weakly and the poller stops its timer and request when released, so
// polling ends as soon as its owner lets it go, and it ends with its flow.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gateway/KSCancelableOperationProtocol.h"
#include "platform/foundation/Timer.h"

namespace kestrune {

class KSServicesProvider;

class KSDLDeviceDetailsExternalIPViewModel : public std::enable_shared_from_this<KSDLDeviceDetailsExternalIPViewModel> {
public:
    static constexpr double kRefreshInterval = 5.0;
    /// Makes the poller and sends its first request.
    static std::shared_ptr<KSDLDeviceDetailsExternalIPViewModel> make(std::shared_ptr<KSServicesProvider> services);
    explicit KSDLDeviceDetailsExternalIPViewModel(std::shared_ptr<KSServicesProvider> services)
        : services_(std::move(services)) {}
    ~KSDLDeviceDetailsExternalIPViewModel();

    void performRefresh();
    void cancelRefreshing();
    const std::optional<std::string>& extIPv4Address() const { return extIPv4Address_; }
    std::function<void()> onModelDidChange;

private:
    void didAnswer(std::optional<std::string> address);
    void scheduleRefresh();

    std::shared_ptr<KSServicesProvider> services_;
    std::optional<std::string> extIPv4Address_;
    std::shared_ptr<platform::Timer> refreshTimer_;
    std::weak_ptr<KSCancelableOperationProtocol> operationToken_;
};

}  // namespace kestrune
