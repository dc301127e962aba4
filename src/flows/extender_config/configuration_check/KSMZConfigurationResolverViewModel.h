#pragma once
// What one issue screen of the Wi-Fi configuration check shows and does: the texts of the issue's type (some
// differ by how the extender joins), its severity icon, whether a merge must be confirmed first, whether the
// band-steering link and the skip button are offered, and the fix request of the issue's type.
//
//   auto model = std::make_shared<KSMZConfigurationResolverViewModel>(issue, services->configurationChecker(),
//                                                                    services->session());
//   model->fixIssueWithCompletionHandler([] { ... wait, then check again ... });
//
// Traps: the check flow may replace the issue while the screen is open (a re-check still reporting the type);
// the texts read at load are not refreshed. After a merge the session asks for the combined Wi-Fi view only
// when the gateway took the merge.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSSession.h"
#include "platform/ui/Image.h"
#include "services/KSWLANConfigurationChecker.h"

namespace kestrune {

class KSMZConfigurationResolverViewModel {
public:
    KSMZConfigurationResolverViewModel(std::shared_ptr<KSWLANConfigurationIssue> configurationIssue,
                                       std::shared_ptr<KSWLANConfigurationChecker> configurationChecker,
                                       std::shared_ptr<KSSession> wizardSession)
        : configurationIssue_(std::move(configurationIssue)),
          configurationChecker_(std::move(configurationChecker)),
          wizardSession_(std::move(wizardSession)) {}

    const std::shared_ptr<KSWLANConfigurationIssue>& configurationIssue() const { return configurationIssue_; }
    void setConfigurationIssue(std::shared_ptr<KSWLANConfigurationIssue> issue) { configurationIssue_ = std::move(issue); }
    const std::shared_ptr<KSWLANConfigurationChecker>& configurationChecker() const { return configurationChecker_; }
    const std::shared_ptr<KSSession>& wizardSession() const { return wizardSession_; }

    /// The string keys behind the texts below (nullopt for an unknown type).
    std::optional<std::string> titleKey() const;
    std::optional<std::string> detailsKey() const;
    std::optional<std::string> actionButtonTitleKey() const;

    std::optional<std::string> title() const;
    std::optional<std::string> details() const;
    std::optional<std::string> actionButtonTitle() const;
    std::optional<std::string> actionButtonAnalyticsAction() const;
    /// "exclamationRed" for a critical issue, else "exclamationOrange".
    std::string severityIconName() const;
    std::shared_ptr<platform::Image> severityIcon() const;
    /// Only the merge of the two networks is confirmed first.
    bool needsConfirmation() const;
    bool showBandSteeringButton() const;
    bool hasSkipButton() const;

    /// Marks the issue skipped (ignored for a critical one).
    void skip();
    /// Sends the fix request of the issue's type; the completion runs once it answered, whatever the answer.
    void fixIssueWithCompletionHandler(std::function<void()> completionHandler);

private:
    std::uint64_t type() const;
    bool joinsByEthernet() const;

    std::shared_ptr<KSWLANConfigurationIssue> configurationIssue_;
    const std::shared_ptr<KSWLANConfigurationChecker> configurationChecker_;
    const std::shared_ptr<KSSession> wizardSession_;
};

}  // namespace kestrune
