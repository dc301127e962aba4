#pragma once
// The Wi-Fi test's learn-more sheet as a step: the sheet in an overlay presented through a modal presenter
// (over the main screen, which stays on screen below it); Close hides it and then calls finishFlow.
//
//   auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(container);
//   auto sheet = std::make_shared<KSWTAdditionalInfoViewCoordinator>(presenter, node, "WLANTest/ConnectionGood/LearnMore");
//   sheet->finishFlow = [weakSelf, weakSheet] { ... removeChildCoordinator ... };
//   sheet->start();
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/KSTopologyNode.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSWTAdditionalInfoViewCoordinator : public KSBaseCoordinator {
public:
    KSWTAdditionalInfoViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                      std::shared_ptr<KSTopologyNode> topologyNode,
                                      std::optional<std::string> analyticsState)
        : viewPresenter(std::move(viewPresenter)),
          topologyNode(std::move(topologyNode)),
          analyticsState(std::move(analyticsState)) {}

    void start() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSTopologyNode> topologyNode;
    const std::optional<std::string> analyticsState;
    std::function<void()> finishFlow;
};

}  // namespace kestrune
