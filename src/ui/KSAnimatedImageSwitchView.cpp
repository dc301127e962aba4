/*
 * Two stacked image views cross-fade an image change: the upper one gets the new image at full
 * alpha while the lower one goes to alpha 0, and after animationDuration_ on the main queue the
 * lower one takes the image back and the upper one hides. A generation counter lets only the
 * latest change finish its hand-over.
 */
#include "ui/KSAnimatedImageSwitchView.h"

#include "gateway/KSBind.h"
#include "platform/foundation/DispatchQueue.h"

namespace kestrune {

std::shared_ptr<KSAnimatedImageSwitchView> KSAnimatedImageSwitchView::make(platform::Rect frame) {
    // PassKey is private, so only make() can call the public constructor that make_shared needs.
    auto view = std::make_shared<KSAnimatedImageSwitchView>(PassKey{}, frame);
    view->addSubview(view->mainImageView_);
    // Added second so it draws above; alpha 0 from the constructor keeps it hidden until a fade.
    view->addSubview(view->animationImageView_);  // above the main one
    return view;
}

KSAnimatedImageSwitchView::KSAnimatedImageSwitchView(PassKey, platform::Rect frame)
    : platform::View(frame),
      mainImageView_(std::make_shared<platform::ImageView>(bounds())),
      animationImageView_(std::make_shared<platform::ImageView>(bounds())) {
    mainImageView_->setAccessibilityIdentifier("mainImageView");
    animationImageView_->setAccessibilityIdentifier("animationImageView");
    animationImageView_->setAlpha(0);
}

void KSAnimatedImageSwitchView::layoutSubviews() {
    mainImageView_->setFrame(bounds());
    animationImageView_->setFrame(bounds());
}

void KSAnimatedImageSwitchView::setImage(std::shared_ptr<platform::Image> image, bool animated) {
    // Every change, animated or not, takes a new generation, which voids any hand-over still
    // pending.
    const auto generation = ++generation_;
    if (!animated) {
        mainImageView_->setImage(std::move(image));
        // An immediate change during a fade restores the main view's alpha and hides the upper
        // view, so the new image shows at once.
        if (switching_) {
            switching_ = false;
            mainImageView_->setAlpha(1);
            animationImageView_->setAlpha(0);
        }
        return;
    }
    // The fade's end values are set at once, as the platform's animations do; the hand-over waits for its end.
    switching_ = true;
    animationImageView_->setImage(image);
    animationImageView_->setAlpha(1);
    mainImageView_->setAlpha(0);
    // Held weakly, so the pending hand-over does not keep the view alive.
    std::weak_ptr<KSAnimatedImageSwitchView> weakSelf =
        std::static_pointer_cast<KSAnimatedImageSwitchView>(shared_from_this());
    platform::DispatchQueue::main()->after(
        animationDuration_, ks_bindWeak(weakSelf, [generation, image](KSAnimatedImageSwitchView& self) {
            // Fades with generations 1 and 2 started within 0.3 s: the first block sees 2 and
            // returns; only the second hands its image over.
            if (self.generation_ != generation) return;  // a newer switch has taken over
            self.switching_ = false;
            self.mainImageView_->setImage(image);
            self.mainImageView_->setAlpha(1);
            self.animationImageView_->setAlpha(0);
        }));
}

}  // namespace kestrune
