#pragma once
// A progress bar from 0 to 1. It remembers whether the last change was animated, for tests.
//
//   bar->setProgress(0.4f, true);   // bar->progress() == 0.4f, bar->lastChangeAnimated() == true
#include <algorithm>
#include <optional>

#include "platform/ui/View.h"

namespace platform {

class ProgressView : public View {
public:
    using View::View;
    float progress() const { return progress_; }
    /// Clamped to 0..1.
    void setProgress(float progress, bool animated = false) {
        progress_ = std::clamp(progress, 0.0f, 1.0f);
        lastAnimated_ = animated;
    }
    bool lastChangeAnimated() const { return lastAnimated_; }
    std::optional<Color> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<Color> c) { progressTint_ = c; }
    std::optional<Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> c) { trackTint_ = c; }

private:
    float progress_ = 0;
    bool lastAnimated_ = false;
    std::optional<Color> progressTint_;
    std::optional<Color> trackTint_;
};

}  // namespace platform
