#include "flows/extender_setup/wizard/KSMZPluginTipsCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSMZPairingCoordinator.h"
#include "ui/KSAppearance.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSMZPluginTipsCoordinator::start() {
    auto screen = KSMZViewControllersFactory::pluginTipsViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSMZPluginTipsCoordinator>(shared_from_this());
    screen->viewModel = std::make_shared<KSMZPluginTipsViewModel>(services ? services->session()->connectionType() : 0);
    showInSwipableContainer(screen);
}

void KSMZPluginTipsCoordinator::wizardNavigationNextDidPress() {
    if (services && services->session()->modernPairingFlow()) {
        runInteractivePairingFlow();
    } else {
        runStaticPairingFlow();
    }
}

void KSMZPluginTipsCoordinator::runInteractivePairingFlow() {
    // Interactive pairing joins here: KSMZInteractivePairingViewCoordinator on this presenter through runNextStep.
    runStaticPairingFlow();
}

void KSMZPluginTipsCoordinator::runStaticPairingFlow() {
    runNextStep(std::make_shared<KSMZPairingCoordinator>(viewPresenter, services));
}

std::string KSMZPluginTipsCoordinator::titleForInfoScreen() const {
    return KSMZWizardStepViewController::text("wlanPluginTipsInfoTitle");
}

KSAttributedText KSMZPluginTipsCoordinator::textForInfoScreen() const {
    using T = KSMZWizardStepViewController;
    const platform::Font font{std::string(KSAppearance::kBrandFontName) + " SemiLight", 18, false};
    platform::TextAttributes attributes;
    attributes.font = font;
    const bool ethernet = services && services->session()->connectionType() == KSMZConnectionTypeEthernet;
    const std::vector<std::string> items =
        ethernet ? std::vector<std::string>{T::text("wlanPluginTipsInfoBulletedListItem1_E"),
                                            T::text("wlanPluginTipsInfoBulletedListItem2_E"),
                                            T::text("wlanPluginTipsInfoBulletedListItem3_E")}
                 : std::vector<std::string>{T::text("wlanPluginTipsInfoBulletedListItem1_W"),
                                            T::text("wlanPluginTipsInfoBulletedListItem2_W")};
    const std::string closing = T::text(ethernet ? "wlanPluginTipsInfoText_E" : "wlanPluginTipsInfoText_W");
    platform::AttributedString text(T::text("wlanPluginTipsInfoBulletedListTitle") + "\n", attributes);
    if (auto list = ks_bulletedListAttributedStringFromStrings(items, font)) text.append(*list);
    text.append("\n\n" + closing, attributes);
    return std::make_shared<const platform::AttributedString>(std::move(text));
}

void KSMZPluginTipsCoordinator::pluginTipsInformationDidPress() {
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    runSideStep(std::make_shared<KSInformationViewCoordinator>(presenter, titleForInfoScreen(), textForInfoScreen(),
                                                               std::nullopt,
                                                               std::string(kLEDInformationAnalyticsState)));
}

}  // namespace kestrune
