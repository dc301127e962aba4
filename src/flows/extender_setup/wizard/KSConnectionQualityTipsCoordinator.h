#pragma once
// The connection quality tips, opened from an extender's details: how to place an extender for a good link. The
// screen sits in a swipable container; Back (after the animated hide) or a completed back swipe call finishFlow(),
// which carries no value.
//
//   auto tips = std::make_shared<KSConnectionQualityTipsCoordinator>(detailsPresenter);
//   tips->finishFlow = [weakDetails, weakTips] { ... remove it ... };
//   tips->start();
#include <functional>
#include <memory>

#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSContentAction.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSConnectionQualityTipsCoordinator : public KSBaseCoordinator, public KSWizardNavigationDelegate {
public:
    explicit KSConnectionQualityTipsCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter)
        : viewPresenter(std::move(viewPresenter)) {}

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back;
    }
    void wizardNavigationBackDidPress() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    std::function<void()> finishFlow;
    std::shared_ptr<KSSwipableContainerViewController> containerViewController;

private:
    void finish();
};

}  // namespace kestrune
