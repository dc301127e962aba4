#include "flows/booster/wizard/KSHXSideScreens.h"

#include "flows/booster/KSHXViewControllersFactory.h"
#include "support/KSAnalytics.h"
#include "support/KSFormat.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSImage.h"
#include "ui/KSNavigationController.h"

namespace kestrune {
namespace {

using Screen = KSHXWizardStepViewController;
using Text = Screen::Text;

std::string text(const std::string& key) { return KSCommonViewControllersFactory::localizedString(key); }

std::vector<std::string> keys(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

}  // namespace

KSHXSecurityInformationViewController::KSHXSecurityInformationViewController()
    : Screen("KSHXSecurityInformationViewController",
             {.analyticsState = "SkyrelInstallation/WindowPreparation/SecurityInformation",
              .titleKey = "boosterSecurityInformationVCTitle",
              .hasBack = false,
              .hasCancel = false,
              .hasDone = true,
              .labels = {{"titleLabel", Text::Plain, {"boosterSecurityInformationTitle"}},
                         {"detailsLabel", Text::Bulleted, keys("boosterSecurityInformationDetail", 7)}}}) {}

KSHXPortsInformationViewController::KSHXPortsInformationViewController()
    : Screen("KSHXPortsInformationViewController",
             {.analyticsState = "SkyrelInstallation/AntennaConnection/Ports",
              .titleKey = "boosterPortsInformationVCTitle",
              .hasBack = false,
              .hasCancel = false,
              .hasDone = true,
              .labels = {{"detailsLabel", Text::Numbered, keys("boosterPortsInformationListItem", 5)}}}) {}

KSHXSecurityMechanismViewController::KSHXSecurityMechanismViewController()
    : Screen("KSHXSecurityMechanismViewController",
             {.analyticsState = "SkyrelInstallation/AntennaConnection/SecurityMechanism",
              .titleKey = "boosterSecurityMechanismVCTitle",
              .hasBack = false,
              .hasCancel = false,
              .hasDone = true}) {}

void KSHXSecurityMechanismViewController::loadView() {
    Screen::loadView();
    auto control = std::make_shared<platform::SegmentedControl>(std::vector<std::string>{"", ""});
    control->setAccessibilityIdentifier("segmentedControl");
    control->setSelectedSegmentIndex(0);  // the plugging picture first
    std::weak_ptr<KSHXSecurityMechanismViewController> weak =
        std::static_pointer_cast<KSHXSecurityMechanismViewController>(shared_from_this());
    control->addAction(platform::ControlEvent::ValueChanged, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onValueDidChange();
    });
    addSubviewBelow(control, 32);
    auto image = std::make_shared<platform::ImageView>();
    image->setAccessibilityIdentifier("headerImageView");
    addSubviewBelow(image, 160);
    auto description = std::make_shared<platform::Label>();
    description->setNumberOfLines(0);
    description->setFont(KSHXWizardTextFont());
    description->setAccessibilityIdentifier("descriptionLabel");
    addSubviewBelow(description, 120);
    segmentedControl_ = control;
    headerImageView_ = image;
    descriptionLabel_ = description;
}

void KSHXSecurityMechanismViewController::viewDidLoad() {
    Screen::viewDidLoad();
    auto control = segmentedControl();
    if (!control) return;
    platform::TitleTextAttributes segmentTitles;
    segmentTitles.font = KSHXWizardTextFont();
    control->setTitleTextAttributes(segmentTitles, platform::kControlStateNormal);
    control->setTitle(text("boosterSecurityMechanismSegmentTitle1"), 0);
    control->setTitle(text("boosterSecurityMechanismSegmentTitle2"), 1);
    updateInformationForCurrentSegmentIndex();
}

void KSHXSecurityMechanismViewController::onValueDidChange() {
    auto control = segmentedControl();
    const auto index = control ? control->selectedSegmentIndex() : platform::SegmentedControl::kNoSegment;
    if (index == 1) KSAnalytics::sharedInstance()->reportAction(std::string("Unplugging"), analyticsState());
    if (index == 0) KSAnalytics::sharedInstance()->reportAction(std::string("Plugging"), analyticsState());
    updateInformationForCurrentSegmentIndex();
}

void KSHXSecurityMechanismViewController::updateInformationForCurrentSegmentIndex() {
    auto control = segmentedControl();
    auto label = descriptionLabel();
    auto image = headerImageView();
    if (!control || !label || !image) return;
    switch (control->selectedSegmentIndex()) {
        case 0:
            label->setText(text("boosterSecurityMechanismPluggingDetails"));
            image->setImage(KSImage::imageNamed("plugging"));
            break;
        case 1:
            label->setText(text("boosterSecurityMechanismUnpluggingDetails"));
            image->setImage(KSImage::imageNamed("unplugging"));
            break;
        default:
            break;
    }
}

// --- coordinators ---

void KSHXSideScreenCoordinator::start() {
    screen_ = makeScreen();
    if (!screen_ || !viewPresenter) return;
    screen_->delegate = std::static_pointer_cast<KSHXSideScreenCoordinator>(shared_from_this());
    std::shared_ptr<platform::ViewController> host;
    if (usesSwipableContainer()) {
        auto container = KSSwipableContainerViewController::makeSwipableContainerViewController();
        container->embedContentViewController(screen_);
        host = container;
        if (!viewPresenter->isModal()) {
            viewPresenter->showViewController(container);
            return;
        }
    } else {
        auto container = KSCommonViewControllersFactory::containerViewController();
        if (!container) return;
        container->embedContentViewController(screen_);
        host = container;
    }
    viewPresenter->showViewController(KSNavigationController::make(host));
}

void KSHXSideScreenCoordinator::wizardNavigationDoneDidPress() {
    auto weak = weakFromThisAs<KSHXSideScreenCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        auto self = weak.lock();
        if (self && self->finishFlow) {
            auto finish = self->finishFlow;
            finish();
        }
    });
}

std::shared_ptr<KSHXWizardStepViewController> KSHXSecurityInformationViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::securityInformationViewController();
}

std::shared_ptr<KSHXWizardStepViewController> KSHXPortsInformationViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::portsInformationViewController();
}

std::shared_ptr<KSHXWizardStepViewController> KSHXSecurityMechanismViewCoordinator::makeScreen() {
    return KSHXViewControllersFactory::securityMechanismViewController();
}

KSAttributedText KSHXRepositioningInformationText() {
    platform::TextAttributes attributes;
    attributes.font = KSHXWizardTextFont();
    auto whole = std::make_shared<platform::AttributedString>(KSFormat("%@\n\n", text("boosterRepositioningInfoTitle")),
                                                              attributes);
    auto list = ks_numberedListAttributedStringFromStrings(
        {text("boosterRepositioningInfoDetail1"), text("boosterRepositioningInfoDetail2"),
         text("boosterRepositioningInfoDetail3")},
        KSHXWizardTextFont());
    return ks_concatenateString(whole, list);
}

}  // namespace kestrune
