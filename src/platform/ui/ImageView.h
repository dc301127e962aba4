#pragma once
// A view showing an image (or an animated one). Animation is a flag here: nothing moves.
//
//   imageView->setImage(platform::Image::named("computer"));
#include <memory>
#include <optional>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

class ImageView : public View {
public:
    using View::View;
    explicit ImageView(std::shared_ptr<Image> image) : image_(std::move(image)) {}

    std::shared_ptr<Image> image() const { return image_; }
    void setImage(std::shared_ptr<Image> image) {
        image_ = std::move(image);
        invalidateIntrinsicContentSize();
    }
    std::shared_ptr<Image> highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image) { highlightedImage_ = std::move(image); }
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }
    bool isAnimating() const { return animating_; }
    void startAnimating() { animating_ = true; }
    void stopAnimating() { animating_ = false; }

protected:
    /// The image's height; the frame's without an image.
    double fittingContentHeight(double width) const override;

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    std::optional<Color> tint_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool animating_ = false;
};

}  // namespace platform
