#include "flows/wifi_test/KSWTSuggestionsViewController.h"

#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"

namespace kestrune {

namespace {

/// The table's header: the reason text inset on every side, as high as the text needs at the header's width.
class SuggestionsReasonHeaderView : public platform::View {
public:
    static constexpr double kInset = 16;
    using platform::View::View;

protected:
    double fittingContentHeight(double width) const override {
        double height = 2 * kInset;
        for (const auto& subview : subviews()) height += subview->fittingHeight(width - 2 * kInset);
        return height;
    }
};

}  // namespace

KSWTSuggestionsViewController::KSWTSuggestionsViewController() { setDebugName("KSWTSuggestionsViewController"); }

std::optional<std::string> KSWTSuggestionsViewController::analyticsState() const {
    const bool connected = viewModel && viewModel->isConnectedToParent();
    return std::string(connected ? "WLANTest/SuggestionsWLANConnection" : "WLANTest/SuggestionsNoWLANConnection");
}

void KSWTSuggestionsViewController::viewDidLoad() {
    auto table = tableView();
    table->registerCell(kCellReuseIdentifier,
                        [] { return std::make_shared<platform::TableViewCell>(kCellReuseIdentifier); });
    constexpr double inset = SuggestionsReasonHeaderView::kInset;
    auto header = std::make_shared<SuggestionsReasonHeaderView>(platform::Rect{0, 0, 375, 80});
    auto reason = std::make_shared<platform::Label>();
    reason->setFrame(platform::Rect{inset, inset, 375 - 2 * inset, 80 - 2 * inset});
    reason->setNumberOfLines(0);
    reason->setFont(KSAppearance::brandFont(16));
    reason->setAccessibilityIdentifier("weakSignalReasonDescriptionLabel");
    header->addSubview(reason);
    table->setTableHeaderView(header);
    reasonLabel_ = reason;

    std::weak_ptr<KSWTSuggestionsViewController> weak =
        std::static_pointer_cast<KSWTSuggestionsViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weak] {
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
    // The header takes the table's width and the height its content fits in at that width; the text keeps
    // its inset inside it.
    auto table = tableView();
    auto header = table->tableHeaderView();
    auto reason = weakSignalReasonDescriptionLabel();
    if (!header || !reason) return;
    const double width = table->bounds().width() > 0 ? table->bounds().width() : header->frame().width();
    auto frame = header->frame();
    frame.size.width = width;
    frame.size.height = header->fittingHeight(width);
    header->setFrame(frame);
    constexpr double inset = SuggestionsReasonHeaderView::kInset;
    reason->setFrame(platform::Rect{inset, inset, width - 2 * inset, frame.height() - 2 * inset});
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
