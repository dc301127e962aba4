#include "flows/extender_config/details/KSMZLEDBehaviourViewController.h"

#include <vector>

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSAttributedText.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const std::string& key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

void KSMZLEDBehaviourViewController::viewDidLoad() {
    setTitle(text("mzLedBehaviourVCTitle"));
    std::weak_ptr<KSMZLEDBehaviourViewController> weak =
        std::static_pointer_cast<KSMZLEDBehaviourViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weak] {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    back->setTitle(text("txtBack"));
    navigationItem()->setLeftBarButtonItem(back);
    backBarButtonItem_ = back;
    auto root = view();
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        auto label = std::make_shared<platform::Label>();
        label->setFrame(platform::Rect{16, 16 + 96.0 * static_cast<double>(i), 343, 88});
        label->setNumberOfLines(0);
        label->setAccessibilityIdentifier("ledState" + std::to_string(i + 1) + "Label");
        root->addSubview(label);
        labels_[i] = label;
    }
    fillContent();
}

void KSMZLEDBehaviourViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

std::shared_ptr<platform::Label> KSMZLEDBehaviourViewController::ledStateLabel(std::size_t number) const {
    if (number < 1 || number > labels_.size()) return nullptr;
    return labels_[number - 1].lock();
}

void KSMZLEDBehaviourViewController::fillContent() {
    const platform::Font regular{std::string(KSAppearance::kBrandFontName) + " SemiLight", 18, false};
    const platform::Font bold{std::string(KSAppearance::kBrandFontName) + " SemiBold", 18, true};
    platform::TextAttributes separatorAttributes;
    separatorAttributes.font = regular;
    const auto separator = std::make_shared<const platform::AttributedString>("\n", separatorAttributes);
    const std::vector<std::vector<std::string>> tips{
        {},
        {"mzLedBehaviourState2Tip"},
        {"mzLedBehaviourState3Tip"},
        {"mzLedBehaviourState4Tip"},
        {"mzLedBehaviourState5Tip"},
        {"mzLedBehaviourState6Tip1", "mzLedBehaviourState6Tip2", "mzLedBehaviourState6Tip3"},
    };
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        auto label = labels_[i].lock();
        if (!label) continue;
        auto state = ks_attributedStringFromHTMLString(text("mzLedBehaviourState" + std::to_string(i + 1)), regular, bold);
        if (tips[i].empty()) {
            label->setAttributedText(state);
            continue;
        }
        std::vector<std::string> items;
        for (const auto& key : tips[i]) items.push_back(text(key));
        label->setAttributedText(
            ks_concatenateString(state, ks_bulletedListAttributedStringFromStrings(items, regular), separator));
    }
}

void KSMZLEDBehaviourViewController::onBackDidPress() {
    auto target = delegate.lock();
    if (target && target->respondsToWizardNavigation(KSWizardNavigationCall::Back)) target->wizardNavigationBackDidPress();
}

}  // namespace kestrune
