#pragma once
// The Wi-Fi test's one main screen (storyboard "WLANTest", identifier "landing"): a table with the control
// row on top (section 0) and the chain from the gateway down to the phone below it (section 1, absent while a
// test runs). It starts the test when it loads, shows each new state at once, and lets only weak chain rows be
// selected, which opens their suggestions.
//
//   auto screen = KSWTViewControllersFactory::mainViewController();
//   screen->viewModel = KSWTMainViewModel::make(services);     // before the screen loads
//
// Analytics: the screen reports no state of its own on appearing; every state change reports the state's
// path ("WLANTest/Testing" first), and Repeat reports "RepeatTest" in the state before the repeat.
//
// Trap: leaving the screen cancels the running lookup; a finished result stays when the screen shows again.
// Only a test whose lookup was cancelled before it answered (a back swipe given up) runs again then.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flows/wifi_test/KSWTMainViewModel.h"
#include "platform/ui/TableView.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"
#include "ui/KSTableModel.h"

namespace kestrune {

enum KSWTMainSectionId : std::int64_t {
    KSWTMainSectionIdTestControl = 0,
    KSWTMainSectionIdTopologyNodes = 1,
};

enum KSWTMainCellId : std::int64_t {
    KSWTMainCellIdTestControl = 0,
    KSWTMainCellIdTopologyNode = 1,
};

class KSWTMainViewController : public platform::TableViewController, public KSAnalyticsProvider {
public:
    static constexpr double kEstimatedRowHeight = 300;
    static constexpr double kTopologyNodeRowHeight = 106;
    static constexpr double kTestControlHeaderHeight = 40;
    static constexpr double kTopologyNodesHeaderHeight = 56;
    static constexpr double kLastSectionFooterHeight = 32;

    KSWTMainViewController();

    /// "testControlCell" for cell id 0, "topologyNode" for 1, null for any other id.
    static std::optional<std::string> reuseIdentifierForCelId(std::int64_t cellId);

    std::shared_ptr<KSWTMainViewModel> viewModel;
    const std::shared_ptr<KSTableModel>& tableModel() const { return tableModel_; }
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }

    void viewDidLoad() override;
    /// Runs the test again when the screen comes back with its lookup cancelled (a back swipe given up).
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    /// The path of the current test state (see KSWLANTestState); null in state 0.
    std::optional<std::string> analyticsState() const override;

    void fillTableModel();
    void hookupAnalytics();
    void onBackDidPress();

    // --- table ---
    std::int64_t numberOfSections(platform::TableView&) override;
    std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<double> heightForFooter(platform::TableView&, std::int64_t section) override;
    std::optional<platform::IndexPath> willSelectRow(platform::TableView&, const platform::IndexPath& indexPath) override;
    void didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) override;

private:
    std::shared_ptr<KSTopologyNodeViewModel> nodeViewModelForIndexPath(const platform::IndexPath& indexPath) const;

    std::shared_ptr<KSTableModel> tableModel_;
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
};

}  // namespace kestrune
