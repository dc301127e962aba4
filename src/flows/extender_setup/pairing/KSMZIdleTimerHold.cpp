#include "flows/extender_setup/pairing/KSMZIdleTimerHold.h"

#include "platform/ui/Application.h"

namespace kestrune {

namespace {
int holds = 0;
bool hostValue = false;  // the host's setting when the first hold was taken
}  // namespace

KSMZIdleTimerHold::KSMZIdleTimerHold() {
    auto& application = platform::Application::shared();
    if (holds++ == 0) hostValue = application.isIdleTimerDisabled();
    application.setIdleTimerDisabled(true);
}

KSMZIdleTimerHold::~KSMZIdleTimerHold() {
    if (--holds == 0) platform::Application::shared().setIdleTimerDisabled(hostValue);
}

int KSMZIdleTimerHold::count() { return holds; }

}  // namespace kestrune
