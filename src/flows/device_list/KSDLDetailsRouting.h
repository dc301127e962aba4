#pragma once
// Where a tapped row of the device list goes: the landing coordinator asks KSDLMakeDetailsStep for the details
// step of the row's kind, runs it on its own presenter, and refreshes the list by the step's result.
//
//   std::optional<KSDLDetailsStep> KSDLMakeDetailsStep(KSDLDetailsKind kind, const KSDLDetailsRequest& request) {
//       if (kind != KSDLDetailsKindTopologyNode) return std::nullopt;
//       auto details = std::make_shared<KSDeviceDetailsViewCoordinator>(request.presenter,
//                                                                       request.item->topologyNode(), request.services);
//       std::weak_ptr<KSDeviceDetailsViewCoordinator> weak = details;
//       return KSDLDetailsStep{details, [weak](std::function<void(std::int64_t)> finish) {
//                                  if (auto d = weak.lock()) d->finishFlow = std::move(finish);
//                              }};
//   }
//
// What the landing does with a step's result (the value handed to the finish callback):
//   topology node:      1 (connection lost) or 2 (extender unpaired): full refresh; 0 (closed): silent refresh;
//                       any other value: neither
//   VPN client, handset, storage device: silent refresh, whatever the value (steps without a result pass 0)
//   any other item:     1: full refresh; 0: silent refresh; any other value: neither
//
// Traps: while no step is made for a kind (nullopt) a tap on such a row does nothing at all. The landing holds
// the coordinator as its child until the finish callback; capture the coordinator weakly in setFinishFlow.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/KSServicesProvider.h"
#include "flows/device_list/KSDeviceListItem.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

/// The kind of a tapped row, by the first source reference the item carries.
enum KSDLDetailsKind : std::uint64_t {
    KSDLDetailsKindTopologyNode = 0,
    KSDLDetailsKindVPNNode = 1,
    KSDLDetailsKindHandsetInformation = 2,
    KSDLDetailsKindUSBDevice = 3,
    KSDLDetailsKindListItem = 4,
};

/// The kind of `item`, in the order topology node, VPN client, handset, storage device, other.
KSDLDetailsKind KSDLDetailsKindForItem(const KSDeviceListItem& item);

/// What a details step is made from.
struct KSDLDetailsRequest {
    std::shared_ptr<KSDeviceListItem> item;
    /// The landing's own presenter (a push on the host's navigation controller).
    std::shared_ptr<KSViewPresenterProtocol> presenter;
    std::shared_ptr<KSServicesProvider> services;
};

/// One details step: its coordinator, and how to hand it the finish callback taking its result.
struct KSDLDetailsStep {
    std::shared_ptr<KSCoordinator> coordinator;
    std::function<void(std::function<void(std::int64_t result)>)> setFinishFlow;
};

using KSDLDetailsStepMaker = std::function<std::optional<KSDLDetailsStep>(KSDLDetailsKind, const KSDLDetailsRequest&)>;

/// The details steps of the framework, by kind; nullopt for a kind that has none yet.
std::optional<KSDLDetailsStep> KSDLMakeDetailsStep(KSDLDetailsKind kind, const KSDLDetailsRequest& request);

}  // namespace kestrune
