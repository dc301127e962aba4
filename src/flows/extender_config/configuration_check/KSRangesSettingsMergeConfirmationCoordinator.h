#pragma once
// The confirmation before the 2.4 GHz network is given the 5 GHz network's settings: an overlay with a title,
// an explanation, Confirm and Cancel. The coordinator hides the overlay first and then reports the answer.
//
//   auto merge = std::make_shared<KSRangesSettingsMergeConfirmationCoordinator>(
//       KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(container));
//   merge->finishFlow = [weakSelf, weakMerge](bool confirmed) { ... };
//   addChildCoordinator(merge);
//   merge->start();
//
// Trap: the screen calls its result handler only when one is set; the coordinator sets it in start().
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"
#include "ui/KSViewPresenter.h"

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

class KSRangesSettingsMergeConfirmationCoordinator : public KSBaseCoordinator {
public:
    explicit KSRangesSettingsMergeConfirmationCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter)
        : viewPresenter(std::move(viewPresenter)) {}

    void start() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    /// Called with true when the user confirmed, once the overlay has gone.
    std::function<void(bool confirmed)> finishFlow;
};

}  // namespace kestrune
