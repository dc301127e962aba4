#include "flows/wifi_test/KSWTSuggestionsViewController.h"

#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"

namespace kestrune {

KSWTSuggestionsViewController::KSWTSuggestionsViewController() { setDebugName("KSWTSuggestionsViewController"); }

std::optional<std::string> KSWTSuggestionsViewController::analyticsState() const {
    const bool connected = viewModel && viewModel->isConnectedToParent();
    return std::string(connected ? "WLANTest/SuggestionsWLANConnection" : "WLANTest/SuggestionsNoWLANConnection");
}

void KSWTSuggestionsViewController::viewDidLoad() {
    auto table = tableView();
    table->registerCell(kCellReuseIdentifier,
                        [] { return std::make_shared<platform::TableViewCell>(kCellReuseIdentifier); });
    auto header = platform::View::make(platform::Rect{0, 0, 375, 80});
    auto reason = std::make_shared<platform::Label>();
    reason->setFrame(platform::Rect{16, 16, 343, 48});
    reason->setNumberOfLines(0);
    reason->setFont(KSAppearance::brandFont(16));
    reason->setAccessibilityIdentifier("weakSignalReasonDescriptionLabel");
    header->addSubview(reason);
    table->setTableHeaderView(header);
    reasonLabel_ = reason;

    std::weak_ptr<KSWTSuggestionsViewController> weak =
        std::static_pointer_cast<KSWTSuggestionsViewController>(shared_from_this());
    auto back = KSBarButtonItem::make();
    back->setAccessibilityIdentifier("backBarButtonItem");
    back->setAction([weak](platform::BarButtonItem&) {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    navigationItem()->setLeftBarButtonItem(back);
    backBarButtonItem_ = back;
    if (!viewModel) return;
    setTitle(viewModel->viewTitle());
    back->setTitle(viewModel->backButtonTitle());
    reason->setText(viewModel->weakSignalReasonDescription());
}

void KSWTSuggestionsViewController::viewWillLayoutSubviews() {
    // The header is as high as its text needs, at its own origin and width.
    auto header = tableView()->tableHeaderView();
    auto reason = weakSignalReasonDescriptionLabel();
    if (!header || !reason) return;
    auto frame = header->frame();
    const double lines = reason->displayedText().empty() ? 0 : 1 + static_cast<double>(reason->displayedText().size() / 40);
    frame.size.height = 32 + lines * reason->font().pointSize * 1.2;
    header->setFrame(frame);
}

void KSWTSuggestionsViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSWTSuggestionsViewController::onBackDidPress() {
    if (viewModel && viewModel->onBackDidPress) viewModel->onBackDidPress();
}

std::int64_t KSWTSuggestionsViewController::numberOfRows(platform::TableView&, std::int64_t) {
    return viewModel ? viewModel->numberOfSuggestions() : 0;
}

std::shared_ptr<platform::TableViewCell> KSWTSuggestionsViewController::cellForRow(platform::TableView& table,
                                                                                  const platform::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kCellReuseIdentifier, indexPath);
    cell->textLabel()->setText(viewModel ? viewModel->titleForIndexPath(indexPath) : std::nullopt);
    cell->setAccessoryType(platform::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

std::shared_ptr<platform::View> KSWTSuggestionsViewController::viewForHeader(platform::TableView&, std::int64_t) {
    auto header = KSTopologyDetailsHeaderView::make();
    header->setTitle(viewModel ? std::optional<std::string>(viewModel->suggestionsTitle()) : std::nullopt);
    return header;
}

void KSWTSuggestionsViewController::didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    if (!viewModel) return;
    const auto suggestion = viewModel->suggestionAtIndexPath(indexPath);
    KSAnalytics::sharedInstance()->reportAction(KSWTSuggestionsViewModel::analyticsActionForSuggestion(suggestion),
                                                analyticsState());
    if (viewModel->onSelectSuggestion) viewModel->onSelectSuggestion(suggestion);
}

}  // namespace kestrune
