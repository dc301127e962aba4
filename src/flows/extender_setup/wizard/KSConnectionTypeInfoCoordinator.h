#pragma once
// The learn-more step of the connection type choice: the connection type information screen
// (KSConnectionTypeInfoViewController) on the information step pattern (KSMZInformationStepCoordinator): Done
// hides it, then finishFlow().
#include "flows/extender_setup/wizard/KSMZInformationStepCoordinator.h"

namespace kestrune {

class KSConnectionTypeInfoCoordinator : public KSMZInformationStepCoordinator {
public:
    using KSMZInformationStepCoordinator::KSMZInformationStepCoordinator;
    void start() override;
};

}  // namespace kestrune
