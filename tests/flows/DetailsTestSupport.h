/*
 * DetailsFixture builds on the device-list fixture. Each read helper starts an asynchronous
 * request on the client's services and runs the mock clock until its callback fires, giving the
 * request up to 60 s and turning the answer into a plain return value. A failed read yields an
 * empty list; a timeout is also recorded as a test failure.
 */
#pragma once
// The details, rename and change-icon steps against the simulated gateway on the mock clock: the device list
// fixture (client, host navigation controller, analytics recorder) plus helpers that read the typical home's
// topology, handsets and storage devices and run a details step directly on a push presenter.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/KSServicesProvider.h"
#include "flows/DeviceListTestSupport.h"
#include "model/KSTopologyOverview.h"
#include "requests/common/KSRequestTopology.h"
#include "services/KSHandsetsDiscoverer.h"
#include "services/KSUSBDevicesDiscoverer.h"
#include "ui/KSViewPresenterFactory.h"

namespace details {

class DetailsFixture : public devicelist::DeviceListFixture {
public:
    std::shared_ptr<kestrune::KSServicesProvider> services() const { return client->services(); }
    std::shared_ptr<kestrune::KSViewPresenterProtocol> presenter() const {
        // Makes a fresh presenter on each call, each pushing onto the fixture's navigation
        // controller.
        return kestrune::KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    }

    /// The typical home's topology as read now.
    std::shared_ptr<kestrune::KSTopologyOverview> overview() {
        // The overview is built from the request once it has completed; the result code is not
        // checked, only that the completion ran.
        auto request = std::make_shared<kestrune::KSRequestTopology>(services()->gatewayConnector());
        std::optional<std::int64_t> result;
        request->performRequestWithCompletion([&](std::int64_t r) { result = r; });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return result.has_value(); }, 60));
        return std::make_shared<kestrune::KSTopologyOverview>(request);
    }
    std::shared_ptr<kestrune::KSTopologyNode> nodeNamed(const std::string& name) {
        auto all = overview();
        // "Harbex" is the root node and is answered directly; every other name is searched list by
        // list, and the first node with that name wins.
        if (name == "Harbex") return all->harbex();
        for (const auto* list : {&all->connectedDevicesViaWLAN(), &all->connectedDevicesViaEthernet(),
                                 &all->otherOfflineDevices(), &all->meshels(), &all->skyrels()}) {
            for (const auto& node : *list)
                if (node->name() == name) return node;
        }
        // Records the failure and returns nullptr, so callers must check the node before using it.
        ADD_FAILURE() << "no node " << name;
        return nullptr;
    }
    std::vector<kestrune::KSHandsetInformation> handsets() {
        std::optional<std::vector<kestrune::KSHandsetInformation>> list;
        services()->handsetsDiscoverer()->discoverHandsetsWithSuccessHandler(
            [&](std::vector<kestrune::KSHandsetInformation> l) { list = std::move(l); }, [&](kestrune::KSUILayerError) {
                list = std::vector<kestrune::KSHandsetInformation>{};
            });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return list.has_value(); }, 60));
        return list.value_or(std::vector<kestrune::KSHandsetInformation>{});
    }
    std::vector<kestrune::KSUSBDevice> storage() {
        std::optional<std::vector<kestrune::KSUSBDevice>> list;
        services()->usbDevicesDiscoverer()->discoverUSBDevicesWithSuccessHandler(
            [&](std::vector<kestrune::KSUSBDevice> l) { list = std::move(l); },
            [&](kestrune::KSUILayerError) { list = std::vector<kestrune::KSUSBDevice>{}; });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return list.has_value(); }, 60));
        return list.value_or(std::vector<kestrune::KSUSBDevice>{});
    }

    /// Lets animated changes and pending answers end.
    void settle(double seconds = 1.0) {
        // Drain queued work, let timers due within `seconds` fire, then drain the work those
        // timers queued.
        env.runUntilIdle();
        env.fastForwardBy(seconds);
        env.runUntilIdle();
    }
    std::vector<std::string> lines() const { return listLines(); }
    // Texts on screen must match exactly, while list lines only need to contain the text.
    bool hasText(const std::string& text) const {
        for (const auto& t : ui.texts())
            if (t == text) return true;
        for (const auto& l : listLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    /// The details container's own Back bar item.
    bool tapBackItem() {
        for (const auto& e : ui.barItems())
            if (e.kind == platform::UIElement::Kind::BarItem && e.text == "Back") return ui.tap(e.number);
        return false;
    }
    std::vector<std::string> events() const { return recorder->events; }
    bool reported(const std::string& event) const {
        for (const auto& e : recorder->events)
            if (e == event) return true;
        return false;
    }
};

}  // namespace details
