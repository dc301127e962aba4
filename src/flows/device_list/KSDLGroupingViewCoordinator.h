#pragma once
// The grouping chooser step: shows the chooser in an overlay through its (modal) presenter and ends, after the
// overlay is gone, with the grouping shown as selected when Done was pressed (changed or not).
//
//   auto chooser = std::make_shared<KSDLGroupingViewCoordinator>(modalPresenter, model->groupingType());
//   chooser->finishFlow = [weakSelf, weakChooser](KSDeviceListViewGrouping grouping) { ... };
//   addChildCoordinator(chooser);
//   chooser->start();
//
// Trap: a tap on the overlay's dimmed background does nothing; Done is the only way out.
#include <functional>
#include <memory>

#include "flows/device_list/KSDeviceListTypes.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSDLGroupingViewCoordinator : public KSBaseCoordinator {
public:
    KSDLGroupingViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter, KSDeviceListViewGrouping grouping)
        : viewPresenter(std::move(viewPresenter)), grouping(grouping) {}

    void start() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const KSDeviceListViewGrouping grouping;
    std::function<void(KSDeviceListViewGrouping)> finishFlow;
};

}  // namespace kestrune
