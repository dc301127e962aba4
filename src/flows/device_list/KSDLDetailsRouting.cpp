/*
 * Decides which details screen a tapped device-list item opens and builds it as a step.
 * KSDLDetailsKindForItem picks the kind from the first source reference the item carries.
 * KSDLMakeDetailsStep creates that kind's coordinator together with a setter that hands it the
 * landing's finish callback. Each setter adapts the callback to the coordinator's own finishFlow
 * signature, so the landing always receives one signed integer result.
 */
#include "flows/device_list/KSDLDetailsRouting.h"

#include "flows/device_list/details/KSDLDeviceDetailsViewCoordinator.h"
#include "flows/device_list/details/KSDeviceDetailsViewCoordinator.h"
#include "flows/device_list/details/KSHandsetDetailsViewCoordinator.h"
#include "flows/device_list/details/KSUSBNodeDetailsViewCoordinator.h"
#include "flows/device_list/details/KSVPNNodeDetailsViewCoordinator.h"

namespace kestrune {

KSDLDetailsKind KSDLDetailsKindForItem(const KSDeviceListItem& item) {
    // Order matters: an item carrying both a topology node and a USB device is routed as a
    // topology node.
    if (item.topologyNode()) return KSDLDetailsKindTopologyNode;
    if (item.vpnNode()) return KSDLDetailsKindVPNNode;
    if (item.handsetInformation()) return KSDLDetailsKindHandsetInformation;
    if (item.usbDevice()) return KSDLDetailsKindUSBDevice;
    return KSDLDetailsKindListItem;
}

// One details step per kind: node details, VPN client, handset, storage device and the older details of any
// other item.
std::optional<KSDLDetailsStep> KSDLMakeDetailsStep(KSDLDetailsKind kind, const KSDLDetailsRequest& request) {
    // Without an item no coordinator can be built, so the caller gets nullopt, just as for a kind
    // that has no step.
    if (!request.item) return std::nullopt;
    const auto& item = *request.item;
    // Pairs a coordinator with a setter that captures it only weakly; if the coordinator is
    // already gone when the setter runs, the finish callback is dropped.
    auto step = [](auto coordinator, auto adapt) {
        std::weak_ptr<typename decltype(coordinator)::element_type> weak = coordinator;
        return KSDLDetailsStep{coordinator, [weak, adapt](std::function<void(std::int64_t)> finish) {
                                   if (auto c = weak.lock()) c->finishFlow = adapt(std::move(finish));
                               }};
    };
    switch (kind) {
        case KSDLDetailsKindTopologyNode:
            return step(std::make_shared<KSDeviceDetailsViewCoordinator>(request.presenter, item.topologyNode(),
                                                                         request.services),
                        [](std::function<void(std::int64_t)> f) {
                            // The node coordinator reports an unsigned result, which is cast to
                            // signed; for example, 2 reaches the landing as 2.
                            return [f](std::uint64_t r) { f(static_cast<std::int64_t>(r)); };
                        });
        case KSDLDetailsKindVPNNode:
            return step(std::make_shared<KSVPNNodeDetailsViewCoordinator>(request.presenter, item.vpnNode()),
                        [](std::function<void(std::int64_t)> f) { return [f] { f(0); }; });
        case KSDLDetailsKindHandsetInformation:
            // Dereferences the handset record, assuming the item carries one, as
            // KSDLDetailsKindForItem ensures for this kind.
            return step(std::make_shared<KSHandsetDetailsViewCoordinator>(request.presenter, *item.handsetInformation(),
                                                                          request.services),
                        [](std::function<void(std::int64_t)> f) {
                            return [f](std::uint64_t r) { f(static_cast<std::int64_t>(r)); };
                        });
        case KSDLDetailsKindUSBDevice:
            return step(std::make_shared<KSUSBNodeDetailsViewCoordinator>(request.presenter, *item.usbDevice()),
                        [](std::function<void(std::int64_t)> f) { return [f] { f(0); }; });
        default:
            // Any other kind, including KSDLDetailsKindListItem, uses the generic details
            // coordinator with the whole item. Its callback is stored unchanged because it already
            // takes a signed result.
            return step(std::make_shared<KSDLDeviceDetailsViewCoordinator>(request.presenter, request.services,
                                                                           request.item),
                        [](std::function<void(std::int64_t)> f) { return f; });
    }
}

}  // namespace kestrune
