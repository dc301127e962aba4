/*
 * Builds images of each kind through factory functions and describes them as text. Each factory
 * fills only the fields its kind uses: a path, a colour, a base image or frames with a duration.
 * describe() switches on the kind to produce a fixed, repeatable format.
 */
#include "platform/ui/Image.h"

#include <cstdio>

#include "platform/foundation/Bundle.h"

namespace platform {

Image::Image(ImageKind kind, std::string name, Size size) : kind_(kind), name_(std::move(name)), size_(size) {}

std::shared_ptr<Image> Image::named(const std::string& name) { return named(name, Bundle::framework()); }

// When the bundle has no path for the name, this returns nullptr; otherwise the image gets a fixed
// 60 by 60 size and the path.
std::shared_ptr<Image> Image::named(const std::string& name, Bundle& bundle) {
    auto path = bundle.imagePath(name);
    if (!path) return nullptr;
    auto image = std::make_shared<Image>(ImageKind::Named, name, Size{60, 60});
    image->path_ = *path;
    return image;
}

std::shared_ptr<Image> Image::hostImage(const std::string& name, Size size) {
    return std::make_shared<Image>(ImageKind::Host, name, size);
}

std::shared_ptr<Image> Image::withColor(Color color, Size size) {
    auto image = std::make_shared<Image>(ImageKind::SingleColor, "", size);
    image->color_ = color;
    return image;
}

std::shared_ptr<Image> Image::animated(std::vector<std::shared_ptr<Image>> frames, double duration) {
    if (frames.empty()) return nullptr;
    std::string name = frames.front() ? frames.front()->name() : "";
    // Frame names end in "#index", so the part from '#' on is dropped: "loader#0" gives "loader";
    // a null first frame gives an empty name and a zero size.
    if (auto hash = name.find('#'); hash != std::string::npos) name.resize(hash);
    auto image = std::make_shared<Image>(ImageKind::Animated, name, frames.front() ? frames.front()->size() : Size{});
    image->frames_ = std::move(frames);
    image->duration_ = duration;
    return image;
}

std::shared_ptr<Image> Image::frame(const std::string& sourceName, std::size_t index, Size size) {
    // Source "loader" and index 3 give "loader#3", which animated() strips back to "loader".
    return std::make_shared<Image>(ImageKind::Frame, sourceName + "#" + std::to_string(index), size);
}

std::shared_ptr<Image> Image::paintedInColor(Color color) const {
    auto image = std::make_shared<Image>(ImageKind::Tinted, name_, size_);
    image->scale_ = scale_;
    image->color_ = color;
    // The base is a copy of this image, so the tinted image doesn't depend on this object staying
    // alive.
    image->base_ = std::make_shared<Image>(*this);
    return image;
}

std::string Image::describe() const {
    char buffer[96];
    auto colorText = [&](const Color& c) {
        // Each component rounds to the nearest of 0..255: 1.0 becomes int(255.5) = 255, shown as
        // "FF".
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", int(c.red * 255 + 0.5), int(c.green * 255 + 0.5),
                      int(c.blue * 255 + 0.5));
        std::string text = buffer;
        // Alpha is appended only when below 1: red at alpha 0.5 gives "#FF0000/0.50".
        if (c.alpha < 1) {
            std::snprintf(buffer, sizeof buffer, "/%.2f", c.alpha);
            text += buffer;
        }
        return text;
    };
    switch (kind_) {
        case ImageKind::Named: return name_;
        case ImageKind::Host: return "host:" + name_;
        case ImageKind::Frame: return name_;
        // A missing colour is described as Color{}, which is opaque black, "#000000".
        case ImageKind::SingleColor: return "colour " + colorText(color_.value_or(Color{}));
        case ImageKind::Tinted: return name_ + " painted " + colorText(color_.value_or(Color{}));
        case ImageKind::Animated:
            std::snprintf(buffer, sizeof buffer, " (animated, %zu frames, %.2f s)", frames_.size(), duration_);
            return name_ + buffer;
    }
    // Every enumerator returns inside the switch, so only a value outside the enum reaches this
    // line.
    return name_;
}

}  // namespace platform
