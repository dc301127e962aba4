#pragma once
// The booster status table (storyboard "Skyrel", identifier "boosterStatus"): the chain from the operator's
// antenna over the booster to the gateway, shown as the landing's child screen while the booster is up. It
// refreshes itself every 5 s while it is on screen, lets only weak rows (and the booster-offline row) be
// selected, and carries the LED behaviour button in its footer.
//
//   auto screen = KSHXViewControllersFactory::boosterStatusViewController();
//   screen->viewModel = model;                     // before the screen loads
//   landing->showChildViewController(screen);
//
// Analytics: "SkyrelStatus" each time it has appeared; a tap on a row reports "LTEConnectionQuality" (booster),
// "WLANConnectionQuality" (gateway) or "OfflineTips" (booster offline), and the footer's button "LedBehaviour",
// each in "SkyrelStatus" before the model's callback runs.
//
// Trap: refreshing runs from viewWillAppear to viewWillDisappear only; the first refresh comes 5 s after the
// screen has come into view (the first values are the landing's own).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flows/booster/status/KSHXStatusTableViewModel.h"
#include "platform/ui/TableView.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSHXLEDBehaviourFooterView;

class KSHXStatusTableViewController : public platform::TableViewController, public KSAnalyticsProvider {
public:
    static constexpr double kDetailsRowHeight = 106.0;
    static constexpr double kEstimatedSectionFooterHeight = 69.0;

    KSHXStatusTableViewController() { setDebugName("KSHXStatusTableViewController"); }

    std::shared_ptr<KSHXStatusTableViewModel> viewModel;
    std::optional<std::string> analyticsState() const override { return std::string("SkyrelStatus"); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // --- table ---
    std::int64_t numberOfSections(platform::TableView&) override { return 1; }
    std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRow(platform::TableView&, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::View> viewForFooter(platform::TableView&, std::int64_t section) override;
    std::optional<platform::IndexPath> willSelectRow(platform::TableView&, const platform::IndexPath& indexPath) override;
    void didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) override;

private:
    void reportAction(const char* action) const;
};

}  // namespace kestrune
