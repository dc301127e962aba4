#pragma once
// The screen that asks before the 2.4 GHz network is given the 5 GHz network's settings: a title, an
// explanation, Confirm ("ConfirmMergeChannels") and Cancel ("Cancel"), shown in an overlay by
// KSRangesSettingsMergeConfirmationCoordinator.
//
// Trap: the screen calls its result handler only when one is set.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSIssueResolverConfirmationViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "MeshelInstallation/IssueResolution/ChannelsDiffer/MergeChannels";

    KSIssueResolverConfirmationViewController() { setDebugName("KSIssueResolverConfirmationViewController"); }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    void confirmButtonDidPress();
    void cancelButtonDidPress();

    std::function<void(bool)> confirmationResultHandler;

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> descriptionLabel() const { return descriptionLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> confirmButton() const { return confirmButton_.lock(); }
    std::shared_ptr<KSRoundCornersButton> cancelButton() const { return cancelButton_.lock(); }

private:
    void answer(bool confirmed, const char* action);

    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> descriptionLabel_;
    std::weak_ptr<KSRoundCornersButton> confirmButton_;
    std::weak_ptr<KSRoundCornersButton> cancelButton_;
};

}  // namespace kestrune
