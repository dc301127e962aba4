#include "services/KSWLANConfigurationChecker.h"

#include <optional>

#include "client/KSSession.h"
#include "gateway/KSGatewayConnector.h"
#include "gateway/KSFlowScope.h"
#include "platform/foundation/DispatchQueue.h"
#include "requests/meshel/KSRequestGetWLANConfig.h"
#include "requests/meshel/KSRequestGetWPS.h"
#include "requests/meshel/KSRequestSetCombinedWLAN.h"
#include "requests/meshel/KSRequestSetWLANConfig.h"
#include "requests/meshel/KSRequestSetWLANConfigTask.h"
#include "requests/meshel/KSRequestSetWPS.h"
#include "support/KSLogger.h"

namespace kestrune {

namespace {

// What one check collects: touched by the read completions (main thread) and by the check's task after each
// wait, one at a time (the semaphore orders them).
struct CheckState {
    KSWLANConfigurationIssues issues;
    std::optional<KSUILayerError> failure;
};

void sendFix(const std::shared_ptr<KSRequest>& request, KSWLANConfigurationChecker::FixCompletionHandler completion) {
    request->performRequestWithCompletion([request, completion](std::int64_t result) {
        KSLogDebug("%@ finished with %@", request->className(), stringFromKSRequestResult(result));
        if (completion) completion(result);
    });
}

}  // namespace

KSWLANConfigurationChecker::KSWLANConfigurationChecker(std::shared_ptr<KSGatewayConnector> gatewayConnector,
                                                       std::shared_ptr<KSSession> session)
    : gatewayConnector_(std::move(gatewayConnector)), wizardSession_(std::move(session)) {}

void KSWLANConfigurationChecker::checkForIssuesWithSuccessHandler(IssuesHandler successHandler,
                                                                  FailureHandler failureHandler) {
    std::weak_ptr<KSWLANConfigurationChecker> weakSelf = weak_from_this();
    // The reads belong to the flow that asked for the check, whichever flow is newest when they go out; the
    // check answers in any case (a read its ended flow refuses fails the check).
    platform::DispatchQueue::global(platform::QualityOfService::Default)->async([weakSelf, successHandler,
                                                                                 failureHandler,
                                                                                 scope = KSFlowScope::current()] {
        KSFlowScope::Entered entered(scope);
        auto state = std::make_shared<CheckState>();
        auto semaphore = std::make_shared<platform::DispatchSemaphore>(0);
        auto recordFailure = [state, semaphore](KSUILayerError error) {
            state->failure = error;
            semaphore->signal();
        };
        auto reportFailure = [state, failureHandler] {
            const KSUILayerError error = *state->failure;
            KSLogInfo("Configuration check failed: %@", stringFromKSUILayerError(error));
            platform::DispatchQueue::main()->async([failureHandler, error] {
                if (failureHandler) failureHandler(error);
            });
        };

        // The checker is held only while a read is sent, so that one released meanwhile answers Cancelled.
        if (auto self = weakSelf.lock()) {
            self->checkIfWPSIsEnabledWithSuccessHandler(
                [state, semaphore](const std::shared_ptr<KSWLANConfigurationIssue>& issue) {
                    if (issue) state->issues.push_back(issue);
                    semaphore->signal();
                },
                recordFailure);
        } else {
            recordFailure(KSUILayerErrorCancelled);
        }
        semaphore->wait();
        if (state->failure) return reportFailure();

        if (auto self = weakSelf.lock()) {
            self->checkWLANConfigWithSuccessHandler(
                [state, semaphore](const KSWLANConfigurationIssues& issues) {
                    state->issues.insert(state->issues.end(), issues.begin(), issues.end());
                    semaphore->signal();
                },
                recordFailure);
        } else {
            recordFailure(KSUILayerErrorCancelled);
        }
        semaphore->wait();
        if (state->failure) return reportFailure();

        const KSWLANConfigurationIssues found = state->issues;
        KSLogDebug("Configuration check found %@ issue(s)", std::to_string(found.size()));
        platform::DispatchQueue::main()->async([successHandler, found] {
            if (successHandler) successHandler(found);
        });
    });
}

void KSWLANConfigurationChecker::checkIfWPSIsEnabledWithSuccessHandler(IssueHandler successHandler,
                                                                       FailureHandler failureHandler) {
    auto request = std::make_shared<KSRequestGetWPS>(gatewayConnector_);
    std::weak_ptr<KSWLANConfigurationChecker> weakSelf = weak_from_this();
    request->performRequestWithCompletion([weakSelf, request, successHandler, failureHandler](std::int64_t result) {
        auto self = weakSelf.lock();
        if (!self) {
            if (failureHandler) failureHandler(KSUILayerErrorCancelled);
            return;
        }
        if (result != KSRequestResultSucceeded) {
            if (failureHandler) failureHandler(uiLayerErrorFromRequestResult(result));
            return;
        }
        auto issue = request->wpsEnabled() ? nullptr : self->makeConfigurationIssueOfType(KSWLANConfigurationIssueTypeNotActiveWPS);
        if (successHandler) successHandler(issue);
    });
}

void KSWLANConfigurationChecker::checkWLANConfigWithSuccessHandler(IssuesHandler successHandler,
                                                                   FailureHandler failureHandler) {
    auto request = std::make_shared<KSRequestGetWLANConfig>(gatewayConnector_);
    std::weak_ptr<KSWLANConfigurationChecker> weakSelf = weak_from_this();
    request->performRequestWithCompletion([weakSelf, request, successHandler, failureHandler](std::int64_t result) {
        auto self = weakSelf.lock();
        if (!self) {
            if (failureHandler) failureHandler(KSUILayerErrorCancelled);
            return;
        }
        if (result != KSRequestResultSucceeded) {
            if (failureHandler) failureHandler(uiLayerErrorFromRequestResult(result));
            return;
        }
        KSWLANConfigurationIssues issues;
        if (!request->wl1_SSIDAdvertisementEnabled())
            issues.push_back(self->makeConfigurationIssueOfType(KSWLANConfigurationIssueTypeHidden_5GHz));
        if (!request->wl0_VAPStatus())
            issues.push_back(self->makeConfigurationIssueOfType(KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz));
        if (!request->wl1_VAPStatus())
            issues.push_back(self->makeConfigurationIssueOfType(KSWLANConfigurationIssueTypeNotActiveRange_5GHz));
        if (!request->configurationsMatch()) {
            auto merge = self->makeConfigurationIssueOfType(KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch);
            merge->setConfigurationData(std::make_shared<const KSWLANConfigurationData>(request->configurationFor5ghzWLAN()));
            issues.push_back(merge);
        }
        if (!request->wl0_SSIDAdvertisementEnabled())
            issues.push_back(self->makeConfigurationIssueOfType(KSWLANConfigurationIssueTypeHidden_2_4GHz));
        if (successHandler) successHandler(issues);
    });
}

std::shared_ptr<KSWLANConfigurationIssue> KSWLANConfigurationChecker::makeConfigurationIssueOfType(
    std::uint64_t type) const {
    const std::uint64_t connectionType = wizardSession_ ? wizardSession_->connectionType() : 0;
    auto severity = issueSeverityCheckerForConnectionType(connectionType);
    const bool critical = severity && severity->configurationIssueIsCriticalForIssueType(type);
    auto issue = std::make_shared<KSWLANConfigurationIssue>(type, critical);
    KSLogDebug("%@", issue->description());
    return issue;
}

std::shared_ptr<KSConfigurationIssueSeverityCheckerProtocol> KSWLANConfigurationChecker::issueSeverityCheckerForConnectionType(
    std::uint64_t connectionType) {
    switch (connectionType) {
        case KSMZConnectionTypeEthernet: return std::make_shared<KSEthernetConfigurationIssueSeverityChecker>();
        case KSMZConnectionTypeWLAN: return std::make_shared<KSWLANConfigurationIssueSeverityChecker>();
        default: return nullptr;
    }
}

void KSWLANConfigurationChecker::fixConfigurationDoNotMatchWithConfigurationData(
    const std::shared_ptr<const KSWLANConfigurationData>& data, FixCompletionHandler completionHandler) {
    // Without data the task has no parameters: the call is not sent and fails with FailedOther.
    const KSWLANConfigurationData credentials = data ? *data : KSWLANConfigurationData("", "", "", "");
    auto task = std::make_shared<KSRequestSetWLANConfigTaskConfigure24ghzCredentials>(credentials);
    sendFix(std::make_shared<KSRequestSetWLANConfig>(gatewayConnector_, KSRequestRetryPolicyNone, task),
            std::move(completionHandler));
}

void KSWLANConfigurationChecker::fixNotActiveRange2_4GHzWithCompletionHandler(FixCompletionHandler completionHandler) {
    auto task = std::make_shared<KSRequestSetWLANConfigTaskToggle24ghzRadio>(true);
    sendFix(std::make_shared<KSRequestSetWLANConfig>(gatewayConnector_, KSRequestRetryPolicyNone, task),
            std::move(completionHandler));
}

void KSWLANConfigurationChecker::fixNotActiveRange5GHzWithCompletionHandler(FixCompletionHandler completionHandler) {
    auto task = std::make_shared<KSRequestSetWLANConfigTaskToggle5ghzRadio>(true);
    sendFix(std::make_shared<KSRequestSetWLANConfig>(gatewayConnector_, KSRequestRetryPolicyNone, task),
            std::move(completionHandler));
}

void KSWLANConfigurationChecker::fixNotActiveWPSWithCompletionHandler(FixCompletionHandler completionHandler) {
    sendFix(std::make_shared<KSRequestSetWPS>(gatewayConnector_, KSRequestRetryPolicyNone, true),
            std::move(completionHandler));
}

void KSWLANConfigurationChecker::fixHiddenName5GHzWithCompletionHandler(FixCompletionHandler completionHandler) {
    auto task = std::make_shared<KSRequestSetWLANConfigTaskToggle5ghzSSIDBroadcast>(true);
    sendFix(std::make_shared<KSRequestSetWLANConfig>(gatewayConnector_, KSRequestRetryPolicyNone, task),
            std::move(completionHandler));
}

void KSWLANConfigurationChecker::fixHiddenName2_4GHzWithCompletionHandler(FixCompletionHandler completionHandler) {
    auto task = std::make_shared<KSRequestSetWLANConfigTaskToggle24ghzSSIDBroadcast>(true);
    sendFix(std::make_shared<KSRequestSetWLANConfig>(gatewayConnector_, KSRequestRetryPolicyNone, task),
            std::move(completionHandler));
}

void KSWLANConfigurationChecker::setCombinedViewWithCompletionHandler(FixCompletionHandler completionHandler) {
    sendFix(std::make_shared<KSRequestSetCombinedWLAN>(gatewayConnector_, true), std::move(completionHandler));
}

}  // namespace kestrune
