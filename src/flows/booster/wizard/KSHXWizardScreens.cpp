#include "flows/booster/wizard/KSHXWizardScreens.h"

namespace kestrune {
namespace {

using Screen = KSHXWizardStepViewController;
using Text = Screen::Text;

std::vector<std::string> keys(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

Screen::LabelLayout plain(const char* outlet, const char* key) { return {outlet, Text::Plain, {key}}; }

// A text button that reports `action` and then calls `call` on the delegate's further protocol.
template <typename Protocol>
Screen::ButtonLayout textButton(const char* outlet, const char* titleKey, const char* action, void (Protocol::*call)()) {
    return {outlet, titleKey, action, [call](Screen& screen) {
                if (auto d = screen.delegateAs<Protocol>()) ((*d).*call)();
            }};
}

template <typename Protocol>
Screen::ActionLayout bottomAction(const char* titleKey, std::uint64_t type, const char* analytics, void (Protocol::*call)()) {
    return {titleKey, type, analytics, [call](Screen& screen) {
                if (auto d = screen.delegateAs<Protocol>()) ((*d).*call)();
            }};
}

}  // namespace

KSHXPreparationViewController::KSHXPreparationViewController()
    : Screen("KSHXPreparationViewController",
             {.analyticsState = "SkyrelInstallation/Preparation",
              .titleKey = "boosterPreparationVCTitle",
              .hasBack = false,
              .labels = {plain("titleLabel", "boosterPreparationTitle"),
                         {"detailsLabel", Text::Numbered, keys("boosterPreparationDetail", 6)}},
              .actions = {nextAction()}}) {}

KSHXReceptionCheckViewController::KSHXReceptionCheckViewController()
    : Screen("KSHXReceptionCheckViewController",
             {.analyticsState = "SkyrelInstallation/ReceptionCheck",
              .titleKey = "boosterReceptionCheckVCTitle",
              .labels = {plain("titleLabel", "boosterReceptionCheckTitle"),
                         plain("detailsLabel", "boosterReceptionCheckDetails")},
              .actions = {nextAction()}}) {}

KSHXWindowPreparationViewController::KSHXWindowPreparationViewController()
    : Screen("KSHXWindowPreparationViewController",
             {.analyticsState = "SkyrelInstallation/WindowPreparation",
              .titleKey = "boosterWindowPreparationVCTitle",
              .labels = {plain("titleLabel", "boosterWindowPreparationTitle"),
                         plain("detailsLabel", "boosterWindowPreparationDetails")},
              .buttons = {textButton("learnMoreButton", "boosterWindowPreparationSecurityBtnTitle", "SecurityInformation",
                                 &KSHXWindowPreparationViewControllerDelegate::skyrelSecurityInformationDidPress)},
              .actions = {nextAction()}}) {}

KSHXUserAttentionViewController::KSHXUserAttentionViewController()
    : Screen("KSHXUserAttentionViewController",
             {.analyticsState = "SkyrelInstallation/Attention",
              .titleKey = "boosterAttentionVCTitle",
              .labels = {plain("titleLabel", "boosterAttentionTitle"),
                         {"detailsLabel", Text::Bulleted, keys("boosterAttentionDetail", 3)}},
              .actions = {nextAction()}}) {}

KSHXPositioningViewController::KSHXPositioningViewController()
    : Screen("KSHXPositioningViewController",
             {.analyticsState = "SkyrelInstallation/Positioning",
              .titleKey = "boosterPositioningVCTitle",
              .labels = {plain("title1Label", "boosterPositioningTitle1"),
                         plain("details1Label", "boosterPositioningDetails1"),
                         plain("title2Label", "boosterPositioningTitle2"),
                         plain("details2Label", "boosterPositioningDetails2")},
              .buttons = {textButton("learnMoreButton", "boosterRepositioningBtnTitle", "Repositioning",
                                 &KSHXPositioningViewControllerDelegate::skyrelRepositioningDidPress)},
              .actions = {nextAction()}}) {}

KSHXOutsidePositioningViewController::KSHXOutsidePositioningViewController()
    : Screen("KSHXOutsidePositioningViewController",
             {.analyticsState = "SkyrelInstallation/OutsidePositioning",
              .titleKey = "boosterOutsidePositioningVCTitle",
              .labels = {plain("titleLabel", "boosterOutsidePositioningTitle"),
                         plain("list1TitleLabel", "boosterOutsidePositioningList1Title"),
                         {"list1Label", Text::Numbered, keys("boosterOutsidePositioningList1Item", 3)},
                         plain("list2TitleLabel", "boosterOutsidePositioningList2Title"),
                         {"list2Label", Text::Numbered, keys("boosterOutsidePositioningList2Item", 3)}},
              .actions = {nextAction()}}) {}

KSHXAntennaConnectionViewController::KSHXAntennaConnectionViewController()
    : Screen("KSHXAntennaConnectionViewController",
             {.analyticsState = "SkyrelInstallation/AntennaConnection",
              .titleKey = "boosterAntennaConnectionVCTitle",
              .labels = {plain("titleLabel", "boosterAntennaConnectionTitle"),
                         plain("detailsLabel", "boosterAntennaConnectionDetails")},
              .buttons = {textButton("portsInformationButton", "boosterAntennaConnectionDetailsBtnTitle", "Ports",
                                 &KSHXAntennaConnectionViewControllerDelegate::skyrelPortsDidPress),
                          textButton("portsSecurityButton", "boosterAntennaConnectionPortsSecurityBtnTitle",
                                 "SecurityMechanism",
                                 &KSHXAntennaConnectionViewControllerDelegate::skyrelPortsSecurityDidPress)},
              .actions = {nextAction()}}) {}

KSHXIndoorPositioningViewController::KSHXIndoorPositioningViewController()
    : Screen("KSHXIndoorPositioningViewController",
             {.analyticsState = "SkyrelInstallation/IndoorPositioning",
              .titleKey = "boosterIndoorPositioningVCTitle",
              .labels = {plain("titleLabel", "boosterIndoorPositioningTitle"),
                         {"detailsLabel", Text::Numbered, keys("boosterIndoorPositioningListItem", 2)}},
              .actions = {nextAction()}}) {}

KSHXSwitchOnViewController::KSHXSwitchOnViewController()
    : Screen("KSHXSwitchOnViewController",
             {.analyticsState = "SkyrelInstallation/SwitchOn",
              .titleKey = "boosterSwitchOnVCTitle",
              .labels = {plain("titleLabel", "boosterSwitchOnTitle"), plain("detailsLabel", "boosterSwitchOnDetails"),
                         {"listLabel", Text::Numbered, keys("boosterSwitchOnListItem", 2)}},
              .buttons = {textButton("ledBehaviourButton", "boosterSwitchOnLEDBehaviourBtnTitle", "LedBehaviour",
                                 &KSHXSwitchOnViewControllerDelegate::skyrelSwitchOnLEDBehaviourDidPress)},
              .actions = {nextAction()}}) {}

KSHXConnectionTypeViewController::KSHXConnectionTypeViewController()
    : Screen("KSHXConnectionTypeViewController",
             {.analyticsState = "SkyrelInstallation/ConnectionType",
              .titleKey = "boosterConnectionTypeVCTitle",
              .labels = {plain("titleLabel", "boosterConnectionTypeTitle"),
                         plain("detailsLabel", "boosterConnectionTypeDetails")},
              .actions = {bottomAction("boosterConnectionTypeBtnTitleEthernet", KSContentActionTypePrimary, "Ethernet",
                                 &KSHXConnectionTypeViewControllerDelegate::skyrelConnectionTypeEthernetDidPress),
                          bottomAction("boosterConnectionTypeBtnTitleWLAN", KSContentActionTypeSecondary, "Wlan",
                                 &KSHXConnectionTypeViewControllerDelegate::skyrelConnectionTypeWLANDidPress)}}) {}

KSHXDirectConnectionWarningViewController::KSHXDirectConnectionWarningViewController()
    : Screen("KSHXDirectConnectionWarningViewController",
             {.analyticsState = "SkyrelInstallation/DirectCableConnection",
              .titleKey = "boosterDirectConnectionVCTitle",
              .labels = {plain("titleLabel", "boosterDirectConnectionTitle"),
                         plain("detailsLabel", "boosterDirectConnectionDetails")},
              .actions = {nextAction()}}) {}

KSHXCableConnectionViewController::KSHXCableConnectionViewController()
    : Screen("KSHXCableConnectionViewController",
             {.analyticsState = "SkyrelInstallation/CableConnection",
              .titleKey = "boosterCableConnectionVCTitle",
              .labels = {plain("titleLabel", "boosterCableConnectionTitle"),
                         plain("detailsLabel", "boosterCableConnectionDetails")},
              .buttons = {textButton("ledBehaviourButton", "boosterCableConnectionLEDBehaviourBtnTitle", "LedBehaviour",
                                 &KSHXCableConnectionViewControllerDelegate::skyrelCableConnectionLEDBehaviourDidPress)},
              .actions = {nextAction()}}) {}

KSHXPairingInstructionsViewController::KSHXPairingInstructionsViewController()
    : Screen("KSHXPairingInstructionsViewController",
             {.analyticsState = "SkyrelInstallation/PairingWLAN",
              .titleKey = "boosterPairingInstructionsVCTitle",
              .labels = {plain("titleLabel", "boosterPairingInstructionsTitle"),
                         plain("detailsLabel", "boosterPairingInstructionsDetails")},
              .buttons = {textButton("ledBehaviourButton", "boosterPairingInstructionsLEDBehaviourBtnTitle", "LedBehaviour",
                                 &KSHXPairingInstructionsViewControllerDelegate::
                                     skyrelPairingInstructionsLEDBehaviourDidPress)},
              .actions = {nextAction()}}) {}

}  // namespace kestrune
