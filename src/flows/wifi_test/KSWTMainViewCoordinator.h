#pragma once
// The root of the Wi-Fi test flow: pushes the main screen (in a swipe-to-back container) through the client's
// presenter, and runs the suggestions of a weak row (pushed above it) and the learn-more sheet (an overlay
// presented on the container) as child steps.
//
//   auto root = std::make_shared<KSWTMainViewCoordinator>(pushPresenter, services);
//   root->finishFlow = [weakClient] { ... tear the flow down ... };
//   root->start();                    // the test starts as the main screen loads
//
// The flow gives no result. It ends by the back item (animated hide, then finishFlow) or by a completed back
// swipe from the main screen (finishFlow; the swipe has already removed the screen). Sub-flows leave the
// children when they end. When the flow ends (or the client drops the coordinator) the test's model ends too:
// no outcome still waiting lands and no test starts again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "flows/wifi_test/KSWTDeviceInfo.h"
#include "model/KSTopologyNode.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSWTMainViewController;
class KSWTMainViewModel;

class KSWTMainViewCoordinator : public KSBaseCoordinator {
public:
    KSWTMainViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                            std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}
    ~KSWTMainViewCoordinator() override;

    void start() override;
    void runSuggestionsFlowForDevice(const std::shared_ptr<KSWTDeviceInfo>& device,
                                     const std::shared_ptr<KSWTDeviceInfo>& parent, std::int64_t numberOfMeshels);
    void runAdditionalInfoFlowForNode(const std::shared_ptr<KSTopologyNode>& node,
                                      const std::optional<std::string>& analyticsState);

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    std::shared_ptr<KSSwipeToBackViewController> swipeableContainer;
    std::function<void()> finishFlow;

    std::shared_ptr<KSWTMainViewController> mainViewController() const { return mainViewController_.lock(); }
    std::shared_ptr<KSWTMainViewModel> mainViewModel() const { return mainViewModel_.lock(); }

private:
    void finish();

    std::weak_ptr<KSWTMainViewController> mainViewController_;
    std::weak_ptr<KSWTMainViewModel> mainViewModel_;
};

}  // namespace kestrune
