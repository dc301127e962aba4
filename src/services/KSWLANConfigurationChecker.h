#pragma once
// Checks the gateway's Wi-Fi settings before an extender is placed, and fixes what it finds. A check reads WPS,
// then both bands' settings, and turns each deviation into a KSWLANConfigurationIssue rated by the session's
// connection type; the full list is ordered 3, 4, 1, 2, 0, 5 (absent types left out). One fix operation per
// issue type sends one request without retries and hands its raw result on; the combined-view switch follows a
// merge. Nothing is kept between calls.
//
//   auto checker = services->configurationChecker();
//   checker->checkForIssuesWithSuccessHandler(
//       [](const KSWLANConfigurationIssues& issues) { ... },      // main thread, possibly empty
//       [](KSUILayerError error) { ... });                        // main thread; exactly one of the two
//   checker->fixNotActiveWPSWithCompletionHandler([](std::int64_t result) { ... });
//
// Threads: a check runs as one task on the default global queue, which waits (without time-out) on a
// semaphore for each of its two reads; the reads complete on the main thread, so the main thread must never
// wait for a check. A failed read ends the check at once (after a failed WPS read the settings are not read).
//
// Traps: there is no cancel; a checker released before an answer arrives reports KSUILayerErrorCancelled.
// Fixes never retry and make no judgement: the next check tells whether a fix worked.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gateway/KSRequestResult.h"
#include "model/KSWLANConfigurationIssue.h"
#include "services/KSConfigurationIssueSeverityChecker.h"

namespace kestrune {

class KSGatewayConnector;
class KSSession;

using KSWLANConfigurationIssues = std::vector<std::shared_ptr<KSWLANConfigurationIssue>>;

class KSWLANConfigurationChecker : public std::enable_shared_from_this<KSWLANConfigurationChecker> {
public:
    using IssuesHandler = std::function<void(const KSWLANConfigurationIssues& issues)>;
    using IssueHandler = std::function<void(const std::shared_ptr<KSWLANConfigurationIssue>& issue)>;
    using FailureHandler = std::function<void(KSUILayerError error)>;
    using FixCompletionHandler = std::function<void(std::int64_t result)>;

    KSWLANConfigurationChecker(std::shared_ptr<KSGatewayConnector> gatewayConnector, std::shared_ptr<KSSession> session);

    const std::shared_ptr<KSGatewayConnector>& gatewayConnector() const { return gatewayConnector_; }
    const std::shared_ptr<KSSession>& wizardSession() const { return wizardSession_; }

    /// The whole check: WPS, then the Wi-Fi settings. Make the checker with std::make_shared.
    void checkForIssuesWithSuccessHandler(IssuesHandler successHandler, FailureHandler failureHandler);
    /// Success with a type-3 issue when WPS is off, with null when it is on.
    void checkIfWPSIsEnabledWithSuccessHandler(IssueHandler successHandler, FailureHandler failureHandler);
    /// Success with the issues of both bands, in the order 4, 1, 2, 0, 5.
    void checkWLANConfigWithSuccessHandler(IssuesHandler successHandler, FailureHandler failureHandler);

    /// A new issue, critical as the session's connection type rates it now.
    std::shared_ptr<KSWLANConfigurationIssue> makeConfigurationIssueOfType(std::uint64_t type) const;
    /// Ethernet (1) or Wi-Fi (2) checker; nullptr for any other connection type.
    static std::shared_ptr<KSConfigurationIssueSeverityCheckerProtocol> issueSeverityCheckerForConnectionType(
        std::uint64_t connectionType);

    // --- fixes: one request each, no retries, the request's result handed on (main thread) ---
    /// Writes the given (5 GHz) credentials onto the 2.4 GHz network and makes its name visible.
    void fixConfigurationDoNotMatchWithConfigurationData(const std::shared_ptr<const KSWLANConfigurationData>& data,
                                                         FixCompletionHandler completionHandler);
    void fixNotActiveRange2_4GHzWithCompletionHandler(FixCompletionHandler completionHandler);
    void fixNotActiveRange5GHzWithCompletionHandler(FixCompletionHandler completionHandler);
    void fixNotActiveWPSWithCompletionHandler(FixCompletionHandler completionHandler);
    void fixHiddenName5GHzWithCompletionHandler(FixCompletionHandler completionHandler);
    void fixHiddenName2_4GHzWithCompletionHandler(FixCompletionHandler completionHandler);
    /// Switches the gateway to its combined 2.4/5 GHz view (the request's own retry policy).
    void setCombinedViewWithCompletionHandler(FixCompletionHandler completionHandler);

private:
    const std::shared_ptr<KSGatewayConnector> gatewayConnector_;
    const std::shared_ptr<KSSession> wizardSession_;
};

}  // namespace kestrune
