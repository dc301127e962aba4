#pragma once
// The list of remedies for a weak row of the Wi-Fi test (storyboard "WLANTest", identifier "suggestions"):
// the reason text in the table's header, then one row per suggestion under the "suggestions" section title.
// A tapped row reports its action and goes to the model's onSelectSuggestion.
//
//   auto screen = KSWTViewControllersFactory::suggestionsViewController();
//   screen->viewModel = model;                   // before the screen loads
//
// Analytics state: "WLANTest/SuggestionsWLANConnection" when the weak device hangs on a gateway or extender,
// else "WLANTest/SuggestionsNoWLANConnection"; reported each time the screen has appeared.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flows/wifi_test/KSWTSuggestionsViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSWTSuggestionsViewController : public platform::TableViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kCellReuseIdentifier = "suggestion";
    static constexpr double kHeaderHeight = 56;
    static constexpr double kFooterHeight = 32;

    KSWTSuggestionsViewController();

    std::shared_ptr<KSWTSuggestionsViewModel> viewModel;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }
    std::shared_ptr<platform::Label> weakSignalReasonDescriptionLabel() const { return reasonLabel_.lock(); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override;
    void onBackDidPress();

    // --- table ---
    std::int64_t numberOfSections(platform::TableView&) override { return 1; }
    std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(platform::TableView&, std::int64_t) override { return kHeaderHeight; }
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<double> heightForFooter(platform::TableView&, std::int64_t) override { return kFooterHeight; }
    void didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) override;

private:
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    std::weak_ptr<platform::Label> reasonLabel_;
};

}  // namespace kestrune
