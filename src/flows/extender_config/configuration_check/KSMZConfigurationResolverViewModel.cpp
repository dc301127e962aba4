#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewModel.h"

#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"

namespace kestrune {

namespace {

// An unknown issue type: what the screen's texts and flags fall back to.
constexpr std::uint64_t kUnknownType = 6;

std::optional<std::string> localized(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    return KSCommonViewControllersFactory::localizedString(*key);
}

}  // namespace

std::uint64_t KSMZConfigurationResolverViewModel::type() const {
    return configurationIssue_ ? configurationIssue_->type() : kUnknownType;
}

bool KSMZConfigurationResolverViewModel::joinsByEthernet() const {
    return wizardSession_ && wizardSession_->connectionType() == KSMZConnectionTypeEthernet;
}

std::optional<std::string> KSMZConfigurationResolverViewModel::titleKey() const {
    switch (type()) {
        case KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch: return "configResolverIssueTitle_MergeSeparateWLANs";
        case KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz: return "configResolverIssueTitle_2.4GHz_NotActive";
        case KSWLANConfigurationIssueTypeNotActiveRange_5GHz: return "configResolverIssueTitle_5GHz_NotActive";
        case KSWLANConfigurationIssueTypeNotActiveWPS: return "configResolverIssueTitle_ActivateWPS";
        case KSWLANConfigurationIssueTypeHidden_5GHz: return "configResolverIssueTitle_5GHz_Hidden";
        case KSWLANConfigurationIssueTypeHidden_2_4GHz: return "configResolverIssueTitle_2.4GHz_Hidden";
        default: return std::nullopt;
    }
}

std::optional<std::string> KSMZConfigurationResolverViewModel::detailsKey() const {
    const std::string link = joinsByEthernet() ? "E_" : "W_";
    switch (type()) {
        case KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch: return "configResolverIssueDetails_MergeSeparateWLANs";
        case KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz: return "configResolverIssueDetails_2.4GHz_NotActive";
        case KSWLANConfigurationIssueTypeNotActiveRange_5GHz: return "configResolverIssueDetails_" + link + "5GHz_NotActive";
        case KSWLANConfigurationIssueTypeNotActiveWPS: return "configResolverIssueDetails_" + link + "ActivateWPS";
        case KSWLANConfigurationIssueTypeHidden_5GHz: return "configResolverIssueDetails_" + link + "5GHz_Hidden";
        case KSWLANConfigurationIssueTypeHidden_2_4GHz: return "configResolverIssueDetails_2.4GHz_Hidden";
        default: return std::nullopt;
    }
}

std::optional<std::string> KSMZConfigurationResolverViewModel::actionButtonTitleKey() const {
    switch (type()) {
        case KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch: return "configResolverIssueBtnTitle_MergeSeparateWLANs";
        case KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz: return "configResolverIssueBtnTitle_2.4GHz_NotActive";
        case KSWLANConfigurationIssueTypeNotActiveRange_5GHz: return "configResolverIssueBtnTitle_5GHz_NotActive";
        case KSWLANConfigurationIssueTypeNotActiveWPS: return "configResolverIssueBtnTitle_ActivateWPS";
        case KSWLANConfigurationIssueTypeHidden_5GHz: return "configResolverIssueBtnTitle_5GHz_Hidden";
        case KSWLANConfigurationIssueTypeHidden_2_4GHz: return "configResolverIssueBtnTitle_2.4GHz_Hidden";
        default: return std::nullopt;
    }
}

std::optional<std::string> KSMZConfigurationResolverViewModel::title() const { return localized(titleKey()); }
std::optional<std::string> KSMZConfigurationResolverViewModel::details() const { return localized(detailsKey()); }
std::optional<std::string> KSMZConfigurationResolverViewModel::actionButtonTitle() const {
    return localized(actionButtonTitleKey());
}

std::optional<std::string> KSMZConfigurationResolverViewModel::actionButtonAnalyticsAction() const {
    switch (type()) {
        case KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch: return "MergeChannels";
        case KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz: return "Activate24Ghz";
        case KSWLANConfigurationIssueTypeNotActiveRange_5GHz: return "Activate5Ghz";
        case KSWLANConfigurationIssueTypeNotActiveWPS: return "ActivateWps";
        case KSWLANConfigurationIssueTypeHidden_5GHz: return "Unhide5Ghz";
        case KSWLANConfigurationIssueTypeHidden_2_4GHz: return "Unhide24Ghz";
        default: return std::nullopt;
    }
}

std::string KSMZConfigurationResolverViewModel::severityIconName() const {
    return configurationIssue_ && configurationIssue_->isCritical() ? "exclamationRed" : "exclamationOrange";
}

std::shared_ptr<platform::Image> KSMZConfigurationResolverViewModel::severityIcon() const {
    return KSImage::imageNamed(severityIconName());
}

bool KSMZConfigurationResolverViewModel::needsConfirmation() const {
    return type() == KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch;
}

bool KSMZConfigurationResolverViewModel::showBandSteeringButton() const {
    switch (type()) {
        case KSWLANConfigurationIssueTypeNotActiveWPS:
        case KSWLANConfigurationIssueTypeHidden_5GHz:
        case KSWLANConfigurationIssueTypeHidden_2_4GHz: return false;
        case KSWLANConfigurationIssueTypeNotActiveRange_5GHz: return joinsByEthernet();
        default: return true;
    }
}

bool KSMZConfigurationResolverViewModel::hasSkipButton() const {
    return configurationIssue_ && !configurationIssue_->isCritical();
}

void KSMZConfigurationResolverViewModel::skip() {
    if (configurationIssue_) configurationIssue_->setSkipped(true);
}

void KSMZConfigurationResolverViewModel::fixIssueWithCompletionHandler(std::function<void()> completionHandler) {
    auto done = [completionHandler](std::int64_t result) {
        KSLogDebug("Fix finished with %@", stringFromKSRequestResult(result));
        if (completionHandler) completionHandler();
    };
    if (!configurationChecker_ || !configurationIssue_) {
        if (completionHandler) completionHandler();
        return;
    }
    auto& checker = *configurationChecker_;
    switch (type()) {
        case KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch: {
            auto session = wizardSession_;
            checker.fixConfigurationDoNotMatchWithConfigurationData(
                configurationIssue_->configurationData(), [session, done](std::int64_t result) {
                    // Whatever the answer (a gateway may apply the merge and answer without a status), the
                    // re-check decides: the combined view is asked for once it finds the networks alike.
                    if (session) session->setPendingCombineViewRequest(true);
                    done(result);
                });
            return;
        }
        case KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz: return checker.fixNotActiveRange2_4GHzWithCompletionHandler(done);
        case KSWLANConfigurationIssueTypeNotActiveRange_5GHz: return checker.fixNotActiveRange5GHzWithCompletionHandler(done);
        case KSWLANConfigurationIssueTypeNotActiveWPS: return checker.fixNotActiveWPSWithCompletionHandler(done);
        case KSWLANConfigurationIssueTypeHidden_5GHz: return checker.fixHiddenName5GHzWithCompletionHandler(done);
        case KSWLANConfigurationIssueTypeHidden_2_4GHz: return checker.fixHiddenName2_4GHzWithCompletionHandler(done);
        default:
            // Nothing to send for a type this code does not know; the re-check decides.
            if (completionHandler) completionHandler();
            return;
    }
}

}  // namespace kestrune
