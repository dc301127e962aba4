#pragma once
// What a step of an installation wizard hands its parent when it ends. The extender setup wizard and the
// booster installation wizard share this coding.
//
//   child->finishFlow = [weakSelf, weakChild](std::uint64_t result) {
//       ... remove the child ...
//       if (result == KSMZWizardStepResultCloseWizard) self->finishFlow(KSMZWizardStepResultCloseWizard);
//   };
//
// - Back: the user left the step backwards (Back or a completed back swipe). The step's screen is already
//   gone; the parent only removes the child and its own screen is on top again.
// - CloseWizard: the user confirmed stopping the installation or pressed Done at its end. Every ancestor
//   removes its child and passes the value on until the wizard's first step dismisses the whole wizard.
#include <cstdint>

namespace kestrune {

enum KSMZWizardStepResult : std::uint64_t {
    KSMZWizardStepResultBack = 0,
    KSMZWizardStepResultCloseWizard = 1,
};

/// The constant's own name, for log lines.
inline const char* stringFromKSMZWizardStepResult(std::uint64_t result) {
    switch (result) {
        case KSMZWizardStepResultBack: return "KSMZWizardStepResultBack";
        case KSMZWizardStepResultCloseWizard: return "KSMZWizardStepResultCloseWizard";
        default: return "unknown";
    }
}

}  // namespace kestrune
