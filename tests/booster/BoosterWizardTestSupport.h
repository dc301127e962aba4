#pragma once
// The booster installation wizard through the UI driver: the landing's intro with no booster installed, Add,
// and helpers to walk the steps, find the running coordinators and count the presence reads.
#include <functional>

#include "BoosterTestSupport.h"
#include "flows/booster/wizard/KSHXPairingDetectionViewCoordinator.h"
#include "flows/booster/wizard/KSHXPreparationViewCoordinator.h"
#include "flows/booster/wizard/KSHXWizardSteps.h"
#include "platform/ui/TransitionCoordinator.h"

namespace booster {

class BoosterWizardFixture : public BoosterFixture {
public:
    static constexpr const char* kPresence = "Devices:get";

    /// The landing shows the intro (MPTCP mode, no booster) and Add opens the wizard on its first screen.
    void openWizard() {
        sim.changeBooster({{"present", false}});
        launch();
        ASSERT_TRUE(waitForState(kestrune::KSHXLandingViewStateIntro));
        env.fastForwardBy(1.0);
        ASSERT_TRUE(ui.tapButton("Install a Skyrel")) << ui.lastFailure();
        env.fastForwardBy(1.0);
        ASSERT_EQ(ui.title(), "Install your Skyrel") << screen();
    }
    /// Taps a button or bar item and lets its transition end.
    void tap(const std::string& what) {
        ASSERT_TRUE(ui.tapButton(what) || ui.tapBarItem(what)) << what << ": " << ui.lastFailure() << "\n" << screen();
        env.fastForwardBy(1.0);
    }
    /// Next from the preparation screen up to the connection type screen.
    void walkToConnectionType() {
        for (const char* title : {"Reception check", "Window preparation", "Attention", "Positioning",
                                  "Outside positioning", "Antenna connection", "Indoor positioning", "Switch on",
                                  "Connection type"}) {
            tap("Next");
            ASSERT_EQ(ui.title(), title) << screen();
        }
    }
    std::size_t presenceReads() const {
        std::size_t n = 0;
        for (const auto& name : callNames()) n += name == kPresence;
        return n;
    }
    /// The first running coordinator of type T below the flow's root, depth first.
    template <typename T>
    std::shared_ptr<T> find() const {
        std::function<std::shared_ptr<T>(const std::shared_ptr<kestrune::KSCoordinator>&)> walk =
            [&](const std::shared_ptr<kestrune::KSCoordinator>& c) -> std::shared_ptr<T> {
            if (auto hit = std::dynamic_pointer_cast<T>(c)) return hit;
            auto base = std::dynamic_pointer_cast<kestrune::KSBaseCoordinator>(c);
            if (!base) return nullptr;
            for (const auto& child : base->childCoordinators())
                if (auto hit = walk(child)) return hit;
            return nullptr;
        };
        auto r = root();
        return r ? walk(r) : nullptr;
    }
    std::shared_ptr<kestrune::KSHXPairingDetectionViewCoordinator> detection() const {
        return find<kestrune::KSHXPairingDetectionViewCoordinator>();
    }
    bool wizardIsOpen() const { return find<kestrune::KSHXPreparationViewCoordinator>() != nullptr; }
};

}  // namespace booster
