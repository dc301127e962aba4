#include "flows/booster/wizard/KSHXWizardStepViewController.h"

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSAttributedText.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const std::string& key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

platform::Font KSHXWizardTextFont() {
    return platform::Font{std::string(KSAppearance::kBrandFontName) + " SemiLight", KSAppearance::kBrandFontSize, false};
}

KSHXWizardStepViewController::KSHXWizardStepViewController(const std::string& debugName, Layout layout)
    : layout_(std::move(layout)) {
    setDebugName(debugName);
}

KSHXWizardStepViewController::ActionLayout KSHXWizardStepViewController::nextAction() {
    return {"txtNext", KSContentActionTypePrimary, "Next",
            [](KSHXWizardStepViewController& screen) { screen.callDelegate(KSWizardNavigationCall::Next); }};
}

void KSHXWizardStepViewController::addSubviewBelow(const std::shared_ptr<platform::View>& subview, double height) {
    subview->setFrame(platform::Rect{24, nextViewTop_, 327, height});
    nextViewTop_ += height + 12;
    view()->addSubview(subview);
}

void KSHXWizardStepViewController::loadView() {
    setView(platform::View::make(platform::Rect{0, 0, 375, 700}));
    for (const auto& l : layout_.labels) {
        auto label = std::make_shared<platform::Label>();
        label->setNumberOfLines(0);
        label->setFont(l.kind == Text::Plain ? KSAppearance::brandFont() : KSHXWizardTextFont());
        label->setAccessibilityIdentifier(l.outlet);
        addSubviewBelow(label, l.kind == Text::Plain ? 60 : 120);
        labels_[l.outlet] = label;
    }
    std::weak_ptr<KSHXWizardStepViewController> weak =
        std::static_pointer_cast<KSHXWizardStepViewController>(shared_from_this());
    for (const auto& b : layout_.buttons) {
        auto button = platform::Button::make();
        button->setAccessibilityIdentifier(b.outlet);
        const std::string action = b.analyticsAction;
        const Press press = b.press;
        button->addAction(platform::ControlEvent::TouchUpInside, [weak, action, press](platform::Control&) {
            auto self = weak.lock();
            if (!self) return;
            KSAnalytics::sharedInstance()->reportAction(action, self->analyticsState());
            if (press) press(*self);
        });
        addSubviewBelow(button, 44);
        buttons_[b.outlet] = button;
    }
    auto makeItem = [&](const char* id, void (KSHXWizardStepViewController::*handler)()) {
        auto item = KSBarButtonItem::make();
        item->setAccessibilityIdentifier(id);
        item->setAction([weak, handler](platform::BarButtonItem&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        });
        return item;
    };
    if (layout_.hasBack) {
        backItem_ = makeItem("backBarButtonItem", &KSHXWizardStepViewController::onBackDidPress);
        navigationItem()->setLeftBarButtonItem(backItem_);
    } else {
        navigationItem()->setHidesBackButton(true);
    }
    if (layout_.hasCancel) {
        cancelItem_ = makeItem("cancelBarButtonItem", &KSHXWizardStepViewController::onCancelDidPress);
        navigationItem()->setRightBarButtonItem(cancelItem_);
    }
    if (layout_.hasDone) {
        doneItem_ = makeItem("doneBarButtonItem", &KSHXWizardStepViewController::onDoneDidPress);
        navigationItem()->setRightBarButtonItem(doneItem_);
    }
}

void KSHXWizardStepViewController::viewDidLoad() {
    setTitle(text(layout_.titleKey));
    if (backItem_) backItem_->setTitle(text("txtBack"));
    if (cancelItem_) cancelItem_->setTitle(text("txtCancel"));
    if (doneItem_) doneItem_->setTitle(text("txtDone"));
    for (const auto& l : layout_.labels) {
        auto target = label(l.outlet);
        if (!target || l.keys.empty()) continue;
        if (l.kind == Text::Plain) {
            target->setText(text(l.keys.front()));
            continue;
        }
        std::vector<std::string> items;
        for (const auto& key : l.keys) items.push_back(text(key));
        target->setAttributedText(l.kind == Text::Numbered
                                      ? ks_numberedListAttributedStringFromStrings(items, target->font())
                                      : ks_bulletedListAttributedStringFromStrings(items, target->font()));
    }
    for (const auto& b : layout_.buttons) {
        if (auto target = button(b.outlet)) target->setTitle(text(b.titleKey), platform::kControlStateNormal);
    }
}

void KSHXWizardStepViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

std::vector<std::shared_ptr<KSContentAction>> KSHXWizardStepViewController::actions() {
    std::weak_ptr<KSHXWizardStepViewController> weak =
        std::static_pointer_cast<KSHXWizardStepViewController>(shared_from_this());
    std::vector<std::shared_ptr<KSContentAction>> out;
    for (const auto& a : layout_.actions) {
        const std::string action = a.analyticsAction;
        const Press press = a.press;
        out.push_back(KSContentAction::actionWithTitle(text(a.titleKey), a.type, [weak, action, press] {
            auto self = weak.lock();
            if (!self) return;
            KSAnalytics::sharedInstance()->reportAction(action, self->analyticsState());
            if (press) press(*self);
        }));
    }
    return out;
}

void KSHXWizardStepViewController::callDelegate(KSWizardNavigationCall call) {
    auto d = delegate.lock();
    if (!d || !d->respondsToWizardNavigation(call)) return;
    switch (call) {
        case KSWizardNavigationCall::Back: d->wizardNavigationBackDidPress(); break;
        case KSWizardNavigationCall::Next: d->wizardNavigationNextDidPress(); break;
        case KSWizardNavigationCall::Cancel: d->wizardNavigationCancelDidPress(); break;
        case KSWizardNavigationCall::Done: d->wizardNavigationDoneDidPress(); break;
    }
}

void KSHXWizardStepViewController::onBackDidPress() { callDelegate(KSWizardNavigationCall::Back); }

void KSHXWizardStepViewController::onCancelDidPress() {
    KSAnalytics::sharedInstance()->reportAction(std::string("Cancel"), analyticsState());
    callDelegate(KSWizardNavigationCall::Cancel);
}

void KSHXWizardStepViewController::onDoneDidPress() {
    KSAnalytics::sharedInstance()->reportAction(std::string("Done"), analyticsState());
    callDelegate(KSWizardNavigationCall::Done);
}

std::shared_ptr<platform::Label> KSHXWizardStepViewController::label(const std::string& outlet) const {
    auto found = labels_.find(outlet);
    return found == labels_.end() ? nullptr : found->second.lock();
}

std::shared_ptr<platform::Button> KSHXWizardStepViewController::button(const std::string& outlet) const {
    auto found = buttons_.find(outlet);
    return found == buttons_.end() ? nullptr : found->second.lock();
}

}  // namespace kestrune
