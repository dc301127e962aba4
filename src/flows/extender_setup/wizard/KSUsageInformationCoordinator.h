#pragma once
// The learn-more step of the use case choice: the usage information screen (KSUsageInformationViewController) on
// the information step pattern (KSMZInformationStepCoordinator): Done hides it, then finishFlow().
#include "flows/extender_setup/wizard/KSMZInformationStepCoordinator.h"

namespace kestrune {

class KSUsageInformationCoordinator : public KSMZInformationStepCoordinator {
public:
    using KSMZInformationStepCoordinator::KSMZInformationStepCoordinator;
    void start() override;
};

}  // namespace kestrune
