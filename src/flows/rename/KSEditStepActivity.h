#pragma once
// The activity overlay that covers an edit step (rename, icon change) while its change runs on the gateway.
//
//   activityViewController = ks_presentEditStepActivity(screen, text, "DeviceList/.../Renaming", done);
//   ks_dismissEditStepActivity(activityViewController, [weakSelf] { ... activityViewController = nullptr; }, done);
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace kestrune {

/// Presents the activity screen with `description`, reporting `analyticsState`, in an overlay over `screen`;
/// answers the overlay, or null when nothing could be shown (the completion then runs at once).
std::shared_ptr<platform::ViewController> ks_presentEditStepActivity(const std::shared_ptr<platform::ViewController>& screen,
                                                                     const std::string& description,
                                                                     const std::string& analyticsState,
                                                                     std::function<void()> completion);

/// Dismisses `overlay` when it is still presented. `cleared` runs once it is gone (at once when it already was),
/// so that the owner forgets it; then the completion.
void ks_dismissEditStepActivity(const std::shared_ptr<platform::ViewController>& overlay, std::function<void()> cleared,
                                std::function<void()> completion);

}  // namespace kestrune
