#pragma once
// An image view that cross-fades to a new image: a main image view and, above it, a transparent animation
// image view; an animated change fades the new image in over the old one during `animationDuration`
// (0.3 s), then hands it to the main view.
//
//   auto icon = KSAnimatedImageSwitchView::make(platform::Rect{0, 0, 60, 60});
//   icon->setImage(KSImage::imageNamed("computer"), false);   // at once
//   icon->setImage(newIcon, true);                             // main view shows it 0.3 s later
//
// Traps:
// - Make it with make(): the image views are added there.
// - The fade runs on the main queue's clock; only the latest change finishes: an earlier fade still running
//   is dropped, and a change without animation ends a running fade at once (the new image wins).
// - The image views follow the bounds at layout (the platform's flexible width and height), not at setFrame.
#include <cstdint>
#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace kestrune {

class KSAnimatedImageSwitchView : public platform::View {
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    static constexpr double kDefaultAnimationDuration = 0.3;

    static std::shared_ptr<KSAnimatedImageSwitchView> make(platform::Rect frame = {});
    KSAnimatedImageSwitchView(PassKey, platform::Rect frame);

    const std::shared_ptr<platform::ImageView>& mainImageView() const { return mainImageView_; }
    const std::shared_ptr<platform::ImageView>& animationImageView() const { return animationImageView_; }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    /// Whether a fade is running.
    bool isSwitching() const { return switching_; }

    void setImage(std::shared_ptr<platform::Image> image, bool animated);

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::ImageView> mainImageView_;
    std::shared_ptr<platform::ImageView> animationImageView_;
    double animationDuration_ = kDefaultAnimationDuration;
    std::uint64_t generation_ = 0;
    bool switching_ = false;
};

}  // namespace kestrune
