#pragma once
// What the control row of the Wi-Fi test shows for a test state: the result text and images, the action
// button's title and whether it can be pressed (only once a test has ended), and whether the learn-more link
// shows (only for a Wi-Fi result).
//
//   KSWLANTestControlViewModel control(KSWLANTestStateTesting);
//   control.actionIsActive();      // false: no second test while one runs
//   control.setState(KSWLANTestStateConnectionWeak);
//   control.stateDescription();    // the text of "wlanTestDetailsConnectionWeak"
//
// States outside 0 to 6 show what state 0 shows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "flows/wifi_test/KSWLANTestState.h"

namespace kestrune {

class KSWLANTestControlViewModel {
public:
    explicit KSWLANTestControlViewModel(std::uint64_t state = KSWLANTestStateIdle) : state_(state) {}

    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state) { state_ = state; }

    bool testingIsInProgress() const;
    std::optional<std::string> wlanIconName() const;
    std::optional<std::string> signalStrengthName() const;
    /// The text of the state's description key, or null.
    std::optional<std::string> stateDescription() const;
    /// The text of the action title key, or null.
    std::optional<std::string> actionTitle() const;
    bool actionIsActive() const;
    bool learnMoreIsVisible() const;
    std::string learnMoreTitle() const;

    /// The key behind stateDescription() and actionTitle() (for tests and logs).
    std::optional<std::string> stateDescriptionKey() const;
    std::optional<std::string> actionTitleKey() const;

    std::function<void()> onPerformTestDidPress;
    std::function<void()> onLearnMoreDidPress;

private:
    std::uint64_t state_;
};

}  // namespace kestrune
