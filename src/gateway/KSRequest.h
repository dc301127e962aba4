#pragma once
// Base of every gateway call. A request object describes one call and runs it once: it builds its URL request
// (generateURLRequestWithURLFormatter), runs it through a KSGatewayRequestOperation on the connector's serial
// queue, lets the subclass read the answer (processResponse, on a background queue), and reports the result on
// the main queue.
//
//   class KSRequestWifiStatus : public KSRequest {
//   public:
//       using KSRequest::KSRequest;
//       const char* className() const override { return "KSRequestWifiStatus"; }
//       std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& f) override;
//       bool processResponse(const platform::JSON& answer) override;   // read "status" into properties
//   };
//   auto request = std::make_shared<KSRequestWifiStatus>(connector);
//   request->performRequestWithCompletion([request](std::int64_t result) { ... request->enabled() ... });
//
// Every run calls its completion exactly once, on the main queue: with a failure when the call cannot run (no
// connector: FailedOther), with Cancelled when it was cancelled or when its flow's scope refuses it (a read after
// the flow began to end, anything after it closed: see KSFlowScope); cancelRequest() ends the exchange in flight
// at once, and a request still waiting for its turn answers at once. The completion runs entered in the scope
// that took the request in, so whatever it starts belongs to the same flow.
//
// A request is its own cancel token (KSCancelableOperationProtocol): whoever runs it on its own keeps it and
// cancels it when the answer is no longer wanted.
//
// Traps: make requests with std::make_shared; a second run answers AlreadyExecuted without sending;
// processResponse runs on the URL session's queue and must touch only the request's own members.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSRequestResult.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/URLRequest.h"

namespace kestrune {

class KSFlowScope;
class KSGatewayConnector;
class KSGatewayRequestOperation;
class KSURLFormatter;

class KSRequest : public std::enable_shared_from_this<KSRequest>, public KSCancelableOperationProtocol {
public:
    using Completion = std::function<void(std::int64_t result)>;

    explicit KSRequest(std::shared_ptr<KSGatewayConnector> connector,
                       std::int64_t retryPolicy = KSRequestRetryPolicyNormal, double customHttpTimeout = 10.0);
    virtual ~KSRequest();

    /// The name of the concrete class: it names the operation and prefixes its log lines.
    virtual const char* className() const { return "KSRequest"; }
    /// Builds the POST, or null when it cannot be made (the operation then fails without sending).
    virtual std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) = 0;
    /// Reads the parsed answer into the subclass's members; false fails the call with FailedParseResponse.
    virtual bool processResponse(const platform::JSON& response) = 0;
    /// Called with the parsed answer as it arrives, before any of it is logged: a call whose answer carries
    /// secrets (Wi-Fi keys, VPN passwords) registers them with the logger here. Runs on the URL session's queue.
    virtual void registerSecretsInResponse(const platform::JSON& response) {}

    void performRequestWithCompletion(Completion completion);
    void cancelRequest();
    /// The same as cancelRequest(): the request as a cancel token.
    void cancel() override { cancelRequest(); }

    /// A call that changes the gateway (a set call) rather than reads it: one the user confirmed just before
    /// the flow ended still goes out, and the flow's end waits for its answer.
    virtual bool isWrite() const { return false; }
    /// A call the host asked for itself (its status queries) rather than a flow: the end of a flow does not
    /// cancel it. Set before performRequestWithCompletion.
    bool isHostQuery() const { return hostQuery_; }
    void setHostQuery(bool value) { hostQuery_ = value; }
    /// The flow scope the request belongs to, chosen before performRequestWithCompletion (a service job sets its
    /// own); null: no scope. Without it the request takes KSFlowScope::current() when it is performed.
    void setFlowScope(std::shared_ptr<KSFlowScope> scope);

    std::shared_ptr<KSGatewayRequestOperation> requestOperation() const;
    std::int64_t retryPolicy() const { return retryPolicy_; }
    bool isCancelled() const override;
    double retrySleepTime() const { return retrySleepTime_; }
    void setRetrySleepTime(double seconds) { retrySleepTime_ = seconds; }
    double customHttpTimeout() const { return customHttpTimeout_; }
    std::optional<platform::JSON> responseDict() const;
    void setResponseDict(std::optional<platform::JSON> dict);
    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

    static std::uint64_t retryCountForPolicy(std::int64_t policy);
    /// {"parameters": {}}: the body of parameterless calls.
    static platform::JSON emptyParametersDict();

protected:
    /// Makes a POST to `urlTemplate` (through the formatter) with the gateway content type and the body
    /// serialised from `body`; null and INFO "Can't create JSON, aborting" when it cannot be serialised.
    std::optional<platform::URLRequest> makePOSTRequest(const KSURLFormatter& formatter, const std::string& urlTemplate,
                                                        const platform::JSON& body) const;
    /// The same with a body that is already text, sent byte for byte (a fixed text the gateway expects as it
    /// stands); null and INFO "Can't create JSON, aborting" when there is no text.
    std::optional<platform::URLRequest> makePOSTRequestWithBodyText(const KSURLFormatter& formatter,
                                                                    const std::string& urlTemplate,
                                                                    const std::optional<std::string>& bodyText) const;

    /// Properties that the parse helpers may set by name; a subclass registers each in its constructor.
    using PropertySetter = std::function<void(const platform::JSON& value)>;
    void registerProperty(const std::string& name, PropertySetter setter);

    bool parseBooleanValue(const platform::JSON* value, const std::string& propertyName);
    bool parseStringValue(const platform::JSON* value, const std::string& propertyName);
    bool parseUpDownValue(const platform::JSON* value, const std::string& propertyName);
    bool parseDictionaryValue(const platform::JSON* value, const std::string& propertyName);
    bool parseArrayValue(const platform::JSON* value, const std::string& propertyName);

private:
    bool setProperty(const platform::JSON* value, const std::string& propertyName, const platform::JSON& toSet,
                     const std::string& logged);

    mutable std::mutex mutex_;
    std::shared_ptr<KSGatewayRequestOperation> requestOperation_;
    const std::int64_t retryPolicy_;
    bool isCancelled_ = false;
    bool hostQuery_ = false;
    bool scopeChosen_ = false;
    std::shared_ptr<KSFlowScope> scope_;  // the chosen scope, then the one that took the request in
    double retrySleepTime_ = 5.0;
    const double customHttpTimeout_;
    platform::JSONRef responseDict_;  // null: no answer kept
    const std::shared_ptr<KSGatewayConnector> connector_;
    std::map<std::string, PropertySetter> properties_;
};

}  // namespace kestrune
