#pragma once
// Keeps the phone from locking while a pairing screen is up: the application's idle timer is off while at
// least one hold lives, and the host's own setting comes back when the last hold goes, whatever order the
// holds are released in (a pairing step released late must not switch the timer back on under a newer one).
//
//   auto hold = std::make_unique<KSMZIdleTimerHold>();   // idle timer off
//   hold.reset();                                         // the host's value again
//
// Main thread only.
namespace kestrune {

class KSMZIdleTimerHold {
public:
    KSMZIdleTimerHold();
    ~KSMZIdleTimerHold();
    KSMZIdleTimerHold(const KSMZIdleTimerHold&) = delete;
    KSMZIdleTimerHold& operator=(const KSMZIdleTimerHold&) = delete;

    /// How many holds live now.
    static int count();
};

}  // namespace kestrune
