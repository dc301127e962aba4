#include "flows/wifi_test/KSWLANTestControlViewModel.h"

#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::optional<std::string> textOf(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    return KSCommonViewControllersFactory::localizedString(*key);
}

bool isResult(std::uint64_t state) { return state >= KSWLANTestStateNoConnection && state <= KSWLANTestStateWired; }

}  // namespace

std::optional<std::string> stringFromKSWLANTestState(std::uint64_t state) {
    switch (state) {
        case KSWLANTestStateIdle: return std::string("KSWLANTestStateIdle");
        case KSWLANTestStateTesting: return std::string("KSWLANTestStateTesting");
        case KSWLANTestStateNoConnection: return std::string("KSWLANTestStateNoConnection");
        case KSWLANTestStateConnectionWeak: return std::string("KSWLANTestStateConnectionWeak");
        case KSWLANTestStateConnectionGood: return std::string("KSWLANTestStateConnectionGood");
        case KSWLANTestStateConnectionExcellent: return std::string("KSWLANTestStateConnectionExcellent");
        case KSWLANTestStateWired: return std::string("KSWLANTestStateWired");
        default: return std::nullopt;
    }
}

bool KSWLANTestControlViewModel::testingIsInProgress() const { return state_ == KSWLANTestStateTesting; }

std::optional<std::string> KSWLANTestControlViewModel::wlanIconName() const {
    if (state_ == KSWLANTestStateNoConnection) return std::string("wlanIconNoConnection");
    if (state_ > KSWLANTestStateNoConnection && state_ <= KSWLANTestStateWired)
        return std::string("wlanIconExcellentConnection");
    return std::nullopt;
}

std::optional<std::string> KSWLANTestControlViewModel::signalStrengthName() const {
    switch (state_) {
        case KSWLANTestStateTesting:
        case KSWLANTestStateNoConnection: return std::string("connectionTestState2NoConnection");
        case KSWLANTestStateConnectionWeak: return std::string("connectionLevelCircle1");
        case KSWLANTestStateConnectionGood: return std::string("connectionLevelCircle2");
        case KSWLANTestStateConnectionExcellent:
        case KSWLANTestStateWired: return std::string("connectionLevelCircle3");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSWLANTestControlViewModel::stateDescriptionKey() const {
    switch (state_) {
        case KSWLANTestStateTesting: return std::string("wlanTestDetailsProgress");
        case KSWLANTestStateNoConnection: return std::string("wlanTestDetailsNoConnection");
        case KSWLANTestStateConnectionWeak: return std::string("wlanTestDetailsConnectionWeak");
        case KSWLANTestStateConnectionGood: return std::string("wlanTestDetailsConnectionGood");
        case KSWLANTestStateConnectionExcellent:
        case KSWLANTestStateWired: return std::string("wlanTestDetailsConnectionExcellent");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSWLANTestControlViewModel::actionTitleKey() const {
    if (state_ == KSWLANTestStateTesting) return std::string("wlanTestButtonTitleProgress");
    if (isResult(state_)) return std::string("wlanTestButtonTitleRepeat");
    return std::nullopt;
}

std::optional<std::string> KSWLANTestControlViewModel::stateDescription() const { return textOf(stateDescriptionKey()); }

std::optional<std::string> KSWLANTestControlViewModel::actionTitle() const { return textOf(actionTitleKey()); }

bool KSWLANTestControlViewModel::actionIsActive() const { return isResult(state_); }

bool KSWLANTestControlViewModel::learnMoreIsVisible() const {
    return state_ >= KSWLANTestStateConnectionWeak && state_ <= KSWLANTestStateConnectionExcellent;
}

std::string KSWLANTestControlViewModel::learnMoreTitle() const {
    return KSCommonViewControllersFactory::localizedString("wlanTestLearnMoreTitle");
}

}  // namespace kestrune
