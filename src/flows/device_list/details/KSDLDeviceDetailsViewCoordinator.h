#pragma once
// The older details step of a device list item. The list routes here only items that carry none of a
// topology node, a VPN client, a handset or a storage device (the current details steps serve those), and
// this step shows a screen only for an item with a topology node or a VPN client: an item routed here ends
// the step at once with result 0 and nothing is shown.
//
//   auto older = std::make_shared<KSDLDeviceDetailsViewCoordinator>(presenter, services, item);
//   older->finishFlow = [weakSelf, weakOlder](std::int64_t result) { ... 0: silent refresh ... };
//   addChildCoordinator(older);
//   older->start();                 // finishes with 0 before returning
//
// Left out: the older table with the icon carousel and the older VPN screen, which no route reaches.
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;
class KSDeviceListItem;

class KSDLDeviceDetailsViewCoordinator : public KSBaseCoordinator {
public:
    KSDLDeviceDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                     std::shared_ptr<KSServicesProvider> services,
                                     std::shared_ptr<KSDeviceListItem> listItem)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)), listItem(std::move(listItem)) {}

    void start() override {
        if (finishFlow) {
            auto callback = finishFlow;
            callback(0);
        }
    }

    std::function<void(std::int64_t)> finishFlow;
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    const std::shared_ptr<KSDeviceListItem> listItem;
};

}  // namespace kestrune
