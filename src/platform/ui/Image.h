#pragma once
// Images of the headless toolkit. Nothing is decoded or drawn: an image knows where it came from (a name in
// the bundle's image catalogue, a host-provided name, a colour, a tint of another image, or a list of animated
// frames with a duration) and its size, which is all that screens set and tests and the renderer read.
//
//   auto icon = platform::Image::named("computer");              // nullptr when the catalogue has no such name
//   auto tinted = icon->paintedInColor(platform::Color::rgb(23, 129, 227));
//   auto fill = platform::Image::withColor(platform::Color::white(1), {1, 1});
//   auto spinner = platform::Image::animated(frames, 0.8);        // nullptr for an empty frame list
//   std::string text = spinner->describe();                       // "loader (animated, 8 frames, 0.80 s)"
//
// Traps:
// - named() looks only at the bundle given (the framework bundle by default), never at the host's images:
//   host images come in through hostImage().
// - Images are immutable and shared: compare them by pointer or by describe().
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

class Bundle;

enum class ImageKind { Named, Host, SingleColor, Tinted, Animated, Frame };

class Image {
public:
    /// The image called `name` in the bundle's image catalogue (default: the framework bundle).
    static std::shared_ptr<Image> named(const std::string& name);
    static std::shared_ptr<Image> named(const std::string& name, Bundle& bundle);
    /// An image the host app provides (device icons); `name` is what the host calls it.
    static std::shared_ptr<Image> hostImage(const std::string& name, Size size = {60, 60});
    /// An image of `size` filled with one colour.
    static std::shared_ptr<Image> withColor(Color color, Size size = {1, 1});
    /// An animated image that shows `frames` in order over `duration` seconds; nullptr when `frames` is empty.
    static std::shared_ptr<Image> animated(std::vector<std::shared_ptr<Image>> frames, double duration);
    /// One frame of an image source (see GIFImageSource).
    static std::shared_ptr<Image> frame(const std::string& sourceName, std::size_t index, Size size);

    /// This image used as a mask and painted in `color` (same size and scale).
    std::shared_ptr<Image> paintedInColor(Color color) const;

    ImageKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    /// The file behind a named image.
    const std::string& path() const { return path_; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    /// The fill colour of a single-colour image, or the paint of a tinted one.
    std::optional<Color> color() const { return color_; }
    /// The image a tinted one was made from.
    std::shared_ptr<const Image> base() const { return base_; }
    const std::vector<std::shared_ptr<Image>>& frames() const { return frames_; }
    double duration() const { return duration_; }
    /// A short, deterministic description for the renderer and for tests.
    std::string describe() const;

    Image(ImageKind kind, std::string name, Size size);

private:
    ImageKind kind_;
    std::string name_;
    std::string path_;
    Size size_;
    double scale_ = 2.0;
    std::optional<Color> color_;
    std::shared_ptr<const Image> base_;
    std::vector<std::shared_ptr<Image>> frames_;
    double duration_ = 0;
};

}  // namespace platform
