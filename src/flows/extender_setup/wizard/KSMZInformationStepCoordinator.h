#pragma once
// The learn-more steps of the setup wizard's two choices share this pattern (KSUsageInformationCoordinator,
// KSConnectionTypeInfoCoordinator): each shows its screen in a swipable container, in a new
// KSNavigationController when the presenter is modal; Done hides it, animated, then finishFlow().
//
//   class KSUsageInformationCoordinator : public KSMZInformationStepCoordinator {
//       void start() override { ... screen->delegate = self; show(screen); }
//   };
#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContentAction.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSMZInformationStepCoordinator : public KSBaseCoordinator, public KSWizardNavigationDelegate {
public:
    explicit KSMZInformationStepCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter)
        : viewPresenter(std::move(viewPresenter)) {}

    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Done;
    }
    void wizardNavigationDoneDidPress() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    /// Required; set by the parent before start.
    std::function<void()> finishFlow;

protected:
    void show(const std::shared_ptr<platform::ViewController>& screen);
};

}  // namespace kestrune
