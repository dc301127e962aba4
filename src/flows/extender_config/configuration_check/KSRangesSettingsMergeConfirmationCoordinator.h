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

#include "flows/extender_config/configuration_check/KSIssueResolverConfirmationViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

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
