#pragma once
// The outcome of the Wi-Fi test: what the main screen, its control row and its analytics show.
//
//   0 idle (nothing has run yet), 1 testing (the lookup and its 3 s wait), 2 no connection (no Wi-Fi address,
//   a failed lookup, the phone not found, or found with an unknown link), 3 weak, 4 good, 5 excellent (Wi-Fi,
//   by the test's signal scale), 6 wired (the phone is on Ethernet).
#include <cstdint>
#include <optional>
#include <string>

namespace kestrune {

enum KSWLANTestState : std::uint64_t {
    KSWLANTestStateIdle = 0,
    KSWLANTestStateTesting = 1,
    KSWLANTestStateNoConnection = 2,
    KSWLANTestStateConnectionWeak = 3,
    KSWLANTestStateConnectionGood = 4,
    KSWLANTestStateConnectionExcellent = 5,
    KSWLANTestStateWired = 6,
};

/// The constant's own name ("KSWLANTestStateWired"); std::nullopt for a value outside the list.
std::optional<std::string> stringFromKSWLANTestState(std::uint64_t state);

}  // namespace kestrune
