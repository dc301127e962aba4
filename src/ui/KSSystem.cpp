/*
 * Opens the platform's settings address through the shared application, and only when the
 * application says it can open it.
 */
#include "ui/KSSystem.h"

#include "platform/ui/Application.h"

namespace kestrune {

void KSSystem::openSystemSettings() {
    auto& application = platform::Application::shared();
    const char* settings = platform::Application::kOpenSettingsURLString;
    if (application.canOpenURL(settings)) application.openURL(settings);
}

}  // namespace kestrune
