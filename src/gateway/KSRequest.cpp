/*
 * Runs one gateway call at most once and reports its outcome on the main queue.
 * performRequestWithCompletion checks the cancelled and already-run states under mutex_ and asks
 * the flow scope to admit the request. It then builds the URL request through the subclass and
 * hands a KSGatewayRequestOperation to the connector. The operation's completion maps its result,
 * lets processResponse read a successful answer, posts the completion entered in the scope, and
 * then tells the scope requestDidAnswer. cancelRequest shares isCancelled_ and requestOperation_
 * with perform under the mutex, so a cancel that lands while the operation is being built still
 * reaches it.
 */
#include "gateway/KSRequest.h"

#include <nlohmann/json.hpp>

#include "gateway/KSFlowScope.h"
#include "gateway/KSGatewayConnector.h"
#include "gateway/KSGatewayRequestOperation.h"
#include "gateway/KSURLFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequest::KSRequest(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, double customHttpTimeout)
    : retryPolicy_(retryPolicy), customHttpTimeout_(customHttpTimeout), connector_(std::move(connector)) {}

KSRequest::~KSRequest() = default;

// Normal allows two retries; every other policy allows none.
std::uint64_t KSRequest::retryCountForPolicy(std::int64_t policy) { return policy == KSRequestRetryPolicyNormal ? 2 : 0; }

platform::JSON KSRequest::emptyParametersDict() { return {{"parameters", platform::JSON::object()}}; }

std::shared_ptr<KSGatewayRequestOperation> KSRequest::requestOperation() const {
    std::lock_guard lock(mutex_);
    return requestOperation_;
}

bool KSRequest::isCancelled() const {
    std::lock_guard lock(mutex_);
    return isCancelled_;
}

std::optional<platform::JSON> KSRequest::responseDict() const {
    std::lock_guard lock(mutex_);
    return platform::copyOf(responseDict_);
}

void KSRequest::setResponseDict(std::optional<platform::JSON> dict) {
    std::lock_guard lock(mutex_);
    responseDict_ = platform::share(std::move(dict));
}

void KSRequest::setFlowScope(std::shared_ptr<KSFlowScope> scope) {
    std::lock_guard lock(mutex_);
    // scopeChosen_ separates a deliberately chosen null scope (meaning no scope) from no choice at
    // all, which later falls back to KSFlowScope::current().
    scopeChosen_ = true;
    scope_ = std::move(scope);
}

void KSRequest::performRequestWithCompletion(Completion completion) {
    std::shared_ptr<KSFlowScope> scope;
    // Every completion runs on the main queue, entered in the request's scope.
    auto answer = [&completion, &scope](std::int64_t result) {
        platform::DispatchQueue::main()->async([completion, result, scope] {
            KSFlowScope::Entered entered(scope);
            if (completion) completion(result);
        });
    };
    {
        std::lock_guard lock(mutex_);
        // Host queries stay without a scope, so the end of a flow never refuses or waits for them.
        // Other requests take the chosen scope, even a null one, or else the current one.
        if (!hostQuery_) scope = scopeChosen_ ? scope_ : KSFlowScope::current();
        // Cancellation is checked before the already-run state, so a request that was run and then
        // cancelled answers Cancelled on a second run.
        if (isCancelled_) {
            KSLogDebug("Not performing request, it was already cancelled");
            return answer(KSRequestResultCancelled);
        }
        if (requestOperation_) {
            KSLogDebug("Not performing request, it was already executed");
            return answer(KSRequestResultAlreadyExecuted);
        }
    }
    // connector_ is const, so it can be read outside the lock.
    if (!connector_) {
        KSLogInfo("Not performing request, it has no gateway connector");
        return answer(KSRequestResultFailedOther);
    }
    // admit may refuse because the flow has ended. The scope then never counts this request, and
    // requestDidAnswer is never sent for it.
    if (scope && !scope->admit(shared_from_this())) {
        KSLogDebug("Not performing request, the flow it belongs to has ended");
        return answer(KSRequestResultCancelled);
    }
    {
        std::lock_guard lock(mutex_);
        // This records the scope that actually took the request in, replacing a chosen one that
        // may have been null.
        scope_ = scope;
    }
    KSLogDebug("Performing request with retry policy: %@", stringFromKSRequestRetryPolicy(retryPolicy_));
    std::optional<platform::URLRequest> urlRequest;
    // With no formatter the URL request stays empty, and the operation fails without sending.
    if (connector_->urlFormatter()) urlRequest = generateURLRequestWithURLFormatter(*connector_->urlFormatter());
    // The operation's completion owns this strong reference, so the request outlives the exchange
    // even if the caller drops it.
    auto self = shared_from_this();  // held until the operation's completion has run
    auto operation = std::make_shared<KSGatewayRequestOperation>(
        std::move(urlRequest), retryCountForPolicy(retryPolicy_), retrySleepTime_, customHttpTimeout_,
        connector_, className(),
        [self, completion, scope](std::uint64_t operationResult, std::optional<platform::JSON> answer) {
            // Results other than success are mapped directly. A success turns into
            // FailedParseResponse unless the answer is a JSON object that processResponse accepts;
            // for example, an array answer fails even though the HTTP exchange succeeded.
            std::int64_t result = requestResultFromOperationResult(operationResult);
            if (operationResult == KSGatewayRequestOperationResultSucceeded) {
                const bool parsed = answer && answer->is_object() && self->processResponse(*answer);
                result = parsed ? KSRequestResultSucceeded : KSRequestResultFailedParseResponse;
            }
            platform::DispatchQueue::main()->async([self, completion, result, scope] {
                {
                    KSFlowScope::Entered entered(scope);
                    if (completion) completion(result);
                }
                // The scope hears about the answer only after the completion has run and its
                // Entered guard has closed.
                if (scope) scope->requestDidAnswer(self.get());
            });
        });
    std::weak_ptr<KSRequest> weakSelf = self;
    // The capture is weak because the request keeps this operation in requestOperation_.
    operation->setAnswerInspector([weakSelf](const platform::JSON& answer) {
        if (auto request = weakSelf.lock()) request->registerSecretsInResponse(answer);
    });
    bool cancelled = false;
    {
        std::lock_guard lock(mutex_);
        // Two perform calls can both pass the first check; only the one that stores its operation
        // here goes on, and the other answers AlreadyExecuted.
        if (requestOperation_) {  // a racing second call got here first
            KSLogDebug("Not performing request, it was already executed");
            return answer(KSRequestResultAlreadyExecuted);
        }
        requestOperation_ = operation;
        cancelled = isCancelled_;
    }
    // Cancelled while it was being made (its flow ended meanwhile): it answers Cancelled without sending.
    if (cancelled) operation->cancel();
    connector_->addRequestOperation(operation);
}

void KSRequest::cancelRequest() {
    std::shared_ptr<KSGatewayRequestOperation> operation;
    {
        std::lock_guard lock(mutex_);
        // The flag is set even when nothing has run yet, so a later perform answers Cancelled
        // without sending.
        isCancelled_ = true;
        operation = requestOperation_;
    }
    // cancel is called outside the lock, so the operation can call back into the request without
    // deadlocking.
    if (operation) operation->cancel();
}

std::optional<platform::URLRequest> KSRequest::makePOSTRequest(const KSURLFormatter& formatter,
                                                               const std::string& urlTemplate,
                                                               const platform::JSON& body) const {
    // dataWithJSONObject yields nothing when the body cannot be serialised, and then no request is
    // made.
    auto data = platform::JSONSerialization::dataWithJSONObject(body);
    if (!data) {
        KSLogInfo("Can't create JSON, aborting");
        return std::nullopt;
    }
    platform::URLRequest request(formatter.urlForTemplate(urlTemplate));
    request.setHTTPMethod("POST");
    // The header value comes first and the field name second.
    request.setValueForHTTPHeaderField(kKSGatewayContentType, "Content-Type");
    request.setHTTPBody(*data);
    return request;
}

std::optional<platform::URLRequest> KSRequest::makePOSTRequestWithBodyText(
    const KSURLFormatter& formatter, const std::string& urlTemplate, const std::optional<std::string>& bodyText) const {
    // Only a missing text aborts; an empty string is still sent as the body.
    if (!bodyText) {
        KSLogInfo("Can't create JSON, aborting");
        return std::nullopt;
    }
    platform::URLRequest request(formatter.urlForTemplate(urlTemplate));
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField(kKSGatewayContentType, "Content-Type");
    request.setHTTPBody(*bodyText);
    return request;
}

void KSRequest::registerProperty(const std::string& name, PropertySetter setter) {
    // Registering a name again replaces its earlier setter.
    properties_[name] = std::move(setter);
}

bool KSRequest::setProperty(const platform::JSON* value, const std::string& propertyName, const platform::JSON& toSet,
                            const std::string& logged) {
    // An unknown name fails and changes nothing; otherwise only the setter registered under that
    // name runs, with the already converted value.
    auto found = properties_.find(propertyName);
    if (found == properties_.end()) {
        KSLogInfo("Failure setting %@, object has no such property", propertyName);
        return false;
    }
    found->second(toSet);
    KSLogDebug("%@", logged);
    return true;
}

bool KSRequest::parseBooleanValue(const platform::JSON* value, const std::string& propertyName) {
    // Booleans, numbers and strings are accepted, and boolValue turns them into a flag. Absent,
    // null, object and array values fail, all with the same "value is nil" log line.
    if (!value || value->is_null() || !(value->is_boolean() || value->is_number() || value->is_string())) {
        KSLogInfo("Failure setting %@, value is nil", propertyName);
        return false;
    }
    const bool flag = platform::boolValue(*value);
    return setProperty(value, propertyName, flag, KSFormat("Set %@ = %d", propertyName, flag ? 1 : 0));
}

bool KSRequest::parseStringValue(const platform::JSON* value, const std::string& propertyName) {
    if (!value || !value->is_string()) {
        KSLogInfo("Failure setting %@, value is nil", propertyName);
        return false;
    }
    return setProperty(value, propertyName, *value, KSFormat("Set %@ = %@", propertyName, value->get<std::string>()));
}

bool KSRequest::parseUpDownValue(const platform::JSON* value, const std::string& propertyName) {
    if (!value || !value->is_string()) {
        KSLogInfo("Failure setting %@, value is nil", propertyName);
        return false;
    }
    // Only the exact text "Up" gives true; "up", "Down" or any other text gives false.
    const bool up = value->get<std::string>() == "Up";
    return setProperty(value, propertyName, up, KSFormat("Set %@ = %d", propertyName, up ? 1 : 0));
}

bool KSRequest::parseDictionaryValue(const platform::JSON* value, const std::string& propertyName) {
    if (!value || !value->is_object()) {
        KSLogInfo("Failure setting %@, value is nil", propertyName);
        return false;
    }
    // The whole object is written to the debug log through dump().
    return setProperty(value, propertyName, *value, KSFormat("Set %@ = %@", propertyName, value->dump()));
}

bool KSRequest::parseArrayValue(const platform::JSON* value, const std::string& propertyName) {
    if (!value || !value->is_array()) {
        KSLogInfo("Failure setting %@, value is nil", propertyName);
        return false;
    }
    // The whole array is written to the debug log through dump().
    return setProperty(value, propertyName, *value, KSFormat("Set %@ = %@", propertyName, value->dump()));
}

}  // namespace kestrune
