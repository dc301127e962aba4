#include "flows/wifi_test/KSWTTipsViewControllers.h"

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSAttributedText.h"

namespace kestrune {

// --- the family's base ---

void KSWTTipsViewController::viewDidLoad() {
    std::weak_ptr<KSWTTipsViewController> weak = std::static_pointer_cast<KSWTTipsViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weak] {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    navigationItem()->setLeftBarButtonItem(back);
    backBarButtonItem_ = back;
    auto model = tipsViewModel();
    if (!model) return;
    setTitle(model->viewTitle());
    back->setTitle(model->backButtonTitle());
    fillLabels();
}

void KSWTTipsViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSWTTipsViewController::onBackDidPress() {
    auto model = tipsViewModel();
    if (model && model->onBackDidPress) model->onBackDidPress();
}

std::shared_ptr<platform::Label> KSWTTipsViewController::addLabel(const char* identifier) {
    auto label = std::make_shared<platform::Label>();
    label->setFrame(platform::Rect{16, nextLabelY_, 343, 60});
    label->setNumberOfLines(0);
    label->setFont(KSAppearance::brandFont(16));
    label->setAccessibilityIdentifier(identifier);
    view()->addSubview(label);
    nextLabelY_ += 72;
    return label;
}

void KSWTTipsViewController::setList(const std::shared_ptr<platform::Label>& label,
                                     const std::vector<std::string>& items) {
    if (!label) return;
    label->setAttributedText(ks_bulletedListAttributedStringFromStrings(items, label->font()));
}

std::vector<std::shared_ptr<KSContentAction>> KSWTTipsViewController::primaryAction(
    const std::string& title, const char* action, std::function<void(KSWTTipsViewController&)> handler) {
    std::weak_ptr<KSWTTipsViewController> weak = std::static_pointer_cast<KSWTTipsViewController>(shared_from_this());
    const std::string actionName = action;
    return {KSContentAction::actionWithTitle(title, KSContentActionTypePrimary, [weak, actionName, handler] {
        auto self = weak.lock();
        if (!self) return;
        KSAnalytics::sharedInstance()->reportAction(actionName, self->analyticsState());
        if (handler) handler(*self);
    })};
}

// --- gateway status ---

std::optional<std::string> KSWTHarbexStatusViewController::analyticsState() const {
    return std::string("WLANTest/SuggestionsNoWLANConnection/CheckHarbexStatus");
}

void KSWTHarbexStatusViewController::fillLabels() {
    auto listTitle = addLabel("listTitleLabel");
    auto list = addLabel("listLabel");
    listTitle->setText(viewModel->listTitle());
    setList(list, viewModel->listItems());
    listTitleLabel_ = listTitle;
    listLabel_ = list;
}

std::vector<std::shared_ptr<KSContentAction>> KSWTHarbexStatusViewController::actions() {
    const std::string title = viewModel ? viewModel->actionTitle() : std::string();
    return primaryAction(title, "OpenSystemSettings", [](KSWTTipsViewController& screen) {
        auto model = static_cast<KSWTHarbexStatusViewController&>(screen).viewModel;
        if (model && model->onSettingsDidPress) model->onSettingsDidPress();
    });
}

// --- Wi-Fi range ---

std::optional<std::string> KSWTWLANRangeViewController::analyticsState() const {
    const bool connected = viewModel && viewModel->isConnectedToParent();
    return std::string(connected ? "WLANTest/SuggestionsWLANConnection/ImproveWLANRange"
                                 : "WLANTest/SuggestionsNoWLANConnection/ImproveWLANRange");
}

void KSWTWLANRangeViewController::fillLabels() {
    auto tips = addLabel("tipsLabel");
    tips->setText(viewModel->tips());
    tipsLabel_ = tips;
}

std::vector<std::shared_ptr<KSContentAction>> KSWTWLANRangeViewController::actions() {
    const std::string title = viewModel ? viewModel->actionTitle() : std::string();
    return primaryAction(title, "DiscoverMeshel", [](KSWTTipsViewController& screen) {
        auto model = static_cast<KSWTWLANRangeViewController&>(screen).viewModel;
        if (model && model->onActionButtonDidPress) model->onActionButtonDidPress(model->discoverMeshelURLString());
    });
}

// --- gateway positioning ---

std::optional<std::string> KSWTHarbexPositioningViewController::analyticsState() const {
    const bool connected = viewModel && viewModel->connectedToParent;
    return std::string(connected ? "WLANTest/SuggestionsWLANConnection/RepositionHarbex"
                                 : "WLANTest/SuggestionsNoWLANConnection/RepositionHarbex");
}

void KSWTHarbexPositioningViewController::fillLabels() {
    auto listTitle = addLabel("listTitleLabel");
    auto list = addLabel("listLabel");
    auto footer = addLabel("footerLabel");
    listTitle->setText(viewModel->listTitle());
    setList(list, viewModel->listItems());
    footer->setText(viewModel->footerTitle());
    listTitleLabel_ = listTitle;
    listLabel_ = list;
    footerLabel_ = footer;
}

// --- extender positioning ---

std::optional<std::string> KSWTMeshelPositioningViewController::analyticsState() const {
    return std::string("WLANTest/SuggestionsWLANConnection/RepositionMeshel");
}

void KSWTMeshelPositioningViewController::fillLabels() {
    auto listTitle = addLabel("listTitleLabel");
    auto list = addLabel("listLabel");
    auto footer = addLabel("footerLabel");
    listTitle->setText(viewModel->listTitle());
    setList(list, viewModel->listItems());
    footer->setText(viewModel->footerTitle());
    listTitleLabel_ = listTitle;
    listLabel_ = list;
    footerLabel_ = footer;
}

// --- cable connection ---

std::optional<std::string> KSWTCableConnectionViewController::analyticsState() const {
    return std::string("WLANTest/SuggestionsWLANConnection/ConnectMeshelViaCable");
}

void KSWTCableConnectionViewController::fillLabels() {
    auto description = addLabel("descriptionLabel");
    description->setText(viewModel->descriptionTitle());
    descriptionLabel_ = description;
}

}  // namespace kestrune
