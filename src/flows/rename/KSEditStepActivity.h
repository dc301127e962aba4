#pragma once
// The activity overlay (the loader) that covers an edit step (rename, icon change) while its change runs on the
// gateway. It is shown once the way to present is free and goes when the change has answered, whatever the
// screen went through meanwhile (another overlay, a failed poll of the screen below).
//
//   activity_.show(screen, text, "DeviceList/.../Renaming", [] { ... send the change ... });
//   activityViewController = activity_.overlay();
//   activity_.hide([weakSelf] { ... activityViewController = nullptr; ... report the answer ... });
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace kestrune {

class KSModalViewPresenter;

class KSEditStepActivity {
public:
    /// Shows the activity screen with `description`, reporting `analyticsState`, in an overlay over `screen` once
    /// the way is free. `shown` runs once it is up, or at once when nothing can be shown there (no screen, or the
    /// screen left for good first): the change goes either way.
    void show(const std::shared_ptr<platform::ViewController>& screen, const std::string& description,
              const std::string& analyticsState, std::function<void()> shown);
    /// Takes the overlay away (a waiting one is dropped), then runs `completion`; at once when it is not up.
    void hide(std::function<void()> completion);
    /// The overlay from show until hide; null when nothing could be shown.
    const std::shared_ptr<platform::ViewController>& overlay() const { return overlay_; }

private:
    std::shared_ptr<KSModalViewPresenter> presenter_;
    std::shared_ptr<platform::ViewController> overlay_;
};

}  // namespace kestrune
