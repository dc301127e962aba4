#include "flows/booster/status/KSHXLEDBehaviourViewController.h"

#include "platform/ui/NavigationController.h"
#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSAttributedText.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

platform::Font regularFont() { return platform::Font{std::string(KSAppearance::kBrandFontName) + " SemiLight", 18, false}; }
platform::Font boldFont() { return platform::Font{std::string(KSAppearance::kBrandFontName) + " SemiBold", 18, true}; }

}  // namespace

const std::array<KSHXLEDBehaviourViewController::LightState, 10>& KSHXLEDBehaviourViewController::lightStates() {
    static const std::array<LightState, 10> states = {{
        {"lteState1Label", "boosterLEDBehaviourState1_LTE", nullptr},
        {"lteState2Label", "boosterLEDBehaviourState2_LTE", nullptr},
        {"lteState3Label", "boosterLEDBehaviourState3_LTE", "boosterLEDBehaviourState3Tip_LTE"},
        {"lteState4Label", "boosterLEDBehaviourState4_LTE", "boosterLEDBehaviourState4Tip_LTE"},
        {"lteState5Label", "boosterLEDBehaviourState5_LTE", "boosterLEDBehaviourState5Tip_LTE"},
        {"wlanState1Label", "boosterLEDBehaviourState1_WLAN", nullptr},
        {"wlanState2Label", "boosterLEDBehaviourState2_WLAN", nullptr},
        {"wlanState3Label", "boosterLEDBehaviourState3_WLAN", nullptr},
        {"wlanState4Label", "boosterLEDBehaviourState4_WLAN", "boosterLEDBehaviourState4Tip_WLAN"},
        {"wlanState5Label", "boosterLEDBehaviourState5_WLAN", "boosterLEDBehaviourState5Tip_WLAN"},
    }};
    return states;
}

std::shared_ptr<platform::Label> KSHXLEDBehaviourViewController::stateLabel(std::size_t index) const {
    return index < stateLabels_.size() ? stateLabels_[index].lock() : nullptr;
}

std::optional<std::string> KSHXLEDBehaviourViewController::analyticsState() const {
    auto d = delegate.lock();
    return d ? std::optional<std::string>(d->ledBehaviourAnalyticsState()) : std::nullopt;
}

void KSHXLEDBehaviourViewController::viewDidLoad() {
    auto root = view();
    double y = 16;
    auto addLabel = [&](const char* identifier, double x, double width, double height) {
        auto label = std::make_shared<platform::Label>(platform::Rect{x, y, width, height});
        label->setNumberOfLines(0);
        label->setFont(regularFont());
        label->setAccessibilityIdentifier(identifier);
        root->addSubview(label);
        return label;
    };
    auto headers = [&](const char* left, const char* right, std::weak_ptr<platform::Label>& leftOutlet,
                       std::weak_ptr<platform::Label>& rightOutlet) {
        auto l = addLabel(left, 16, 160, 24);
        auto r = addLabel(right, 199, 160, 24);
        l->setFont(boldFont());
        r->setFont(boldFont());
        leftOutlet = l;
        rightOutlet = r;
        y += 32;
    };
    const auto& states = lightStates();
    headers("topHeaderLeftLabel", "topHeaderRightLabel", topHeaderLeftLabel_, topHeaderRightLabel_);
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (i == 5) {
            y += 16;
            headers("bottomHeaderLeftLabel", "bottomHeaderRightLabel", bottomHeaderLeftLabel_, bottomHeaderRightLabel_);
        }
        stateLabels_[i] = addLabel(states[i].label, 16, 343, 64);
        y += 72;
    }

    std::weak_ptr<KSHXLEDBehaviourViewController> weakSelf =
        std::static_pointer_cast<KSHXLEDBehaviourViewController>(shared_from_this());
    auto done = KSBarButtonItem::make();
    done->setAccessibilityIdentifier("doneBarButtonItem");
    done->setAction([weakSelf](platform::BarButtonItem&) {
        if (auto self = weakSelf.lock()) self->onDoneDidPress();
    });
    auto back = KSBarButtonItem::makeBack([weakSelf] {
        if (auto self = weakSelf.lock()) self->onBackDidPress();
    });
    navigationItem()->setRightBarButtonItem(done);
    navigationItem()->setLeftBarButtonItem(back);
    doneBarButtonItem_ = done;
    backBarButtonItem_ = back;

    setTitle(text("boosterLEDBehaviourVCTitle"));
    done->setTitle(text("txtDone"));
    back->setTitle(text("txtBack"));
    topHeaderLeftLabel()->setText(text("boosterLEDBehaviourSkyrel"));
    topHeaderRightLabel()->setText(text("boosterLEDBehaviourMobileAntenna"));
    bottomHeaderLeftLabel()->setText(text("boosterLEDBehaviourSkyrel"));
    bottomHeaderRightLabel()->setText(text("boosterLEDBehaviourHarbexOrion"));
    fillContent();
}

void KSHXLEDBehaviourViewController::fillContent() {
    const auto regular = regularFont();
    const auto bold = boldFont();
    platform::TextAttributes separatorAttributes;
    separatorAttributes.font = regular;
    const auto separator = std::make_shared<const platform::AttributedString>("\n", separatorAttributes);
    const auto& states = lightStates();
    for (std::size_t i = 0; i < states.size(); ++i) {
        KSAttributedText content = ks_attributedStringFromHTMLString(text(states[i].text), regular, bold);
        if (states[i].tip) {
            auto tip = ks_bulletedListAttributedStringFromStrings({text(states[i].tip)}, regular);
            content = ks_concatenateString(content, tip, separator);
        }
        if (auto label = stateLabel(i)) label->setAttributedText(content);
    }
}

void KSHXLEDBehaviourViewController::viewWillAppear(bool) {
    auto navigation = navigationController();
    const bool presented = navigation && navigation->isBeingPresented();
    if (auto done = doneBarButtonItem()) done->setEnabled(presented);
    if (auto back = backBarButtonItem()) back->setEnabled(!presented);
}

void KSHXLEDBehaviourViewController::viewDidAppear(bool) {
    KSAnalytics::sharedInstance()->reportState(analyticsState());
}

void KSHXLEDBehaviourViewController::onDoneDidPress() {
    KSAnalytics::sharedInstance()->reportAction(std::string("Done"), analyticsState());
    auto d = delegate.lock();
    if (d && d->respondsToWizardNavigation(KSWizardNavigationCall::Done)) d->wizardNavigationDoneDidPress();
}

void KSHXLEDBehaviourViewController::onBackDidPress() {
    auto d = delegate.lock();
    if (d && d->respondsToWizardNavigation(KSWizardNavigationCall::Back)) d->wizardNavigationBackDidPress();
}

}  // namespace kestrune
