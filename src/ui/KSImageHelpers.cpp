/*
 * Makes flat-colour and recoloured images, and turns a GIF's frames into one animated image. The
 * two loaders open a source, and animatedImageWithImageSource collects the frames and their
 * ks_gifFrameDelay delays. It then repeats each frame so that equal time slots add up to the GIF's
 * timing.
 */
#include "ui/KSImageHelpers.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace kestrune {

std::shared_ptr<platform::Image> ks_imageOfSize(platform::Size size, platform::Color color) {
    return platform::Image::withColor(color, size);
}

std::shared_ptr<platform::Image> ks_imageFromColor(platform::Color color) {
    return ks_imageOfSize(platform::Size{1, 1}, color);
}

std::shared_ptr<platform::Image> ks_imagePaintedInColor(const std::shared_ptr<platform::Image>& image,
                                                        platform::Color color) {
    return image ? image->paintedInColor(color) : nullptr;
}

int ks_gifFrameDelay(const platform::GIFImageSource& source, std::size_t index) {
    const auto properties = source.propertiesAt(index);
    // A frame without properties counts 1, and so does one whose delay rounds below 1: 0.004 s
    // gives lround(0.4) = 0, raised to 1, while 0.07 s gives 7.
    if (!properties) return 1;
    std::optional<double> value = properties->unclampedDelayTime;
    if (!value || *value == 0) value = properties->delayTime;
    if (value && *value > 0) return std::max(1, static_cast<int>(std::lround(*value * 100)));
    return 1;
}

std::shared_ptr<platform::Image> animatedImageWithImageSource(const platform::GIFImageSource& source) {
    const std::size_t count = source.count();
    if (count == 0) return nullptr;
    std::vector<std::shared_ptr<platform::Image>> images;
    std::vector<int> delays;
    for (std::size_t i = 0; i < count; ++i) {
        auto image = source.imageAt(i);
        // A frame that cannot be decoded is skipped together with its delay, so the total covers
        // only the kept frames.
        if (!image) continue;
        images.push_back(std::move(image));
        delays.push_back(ks_gifFrameDelay(source, i));
    }
    if (images.empty()) return nullptr;
    int total = 0;
    int divisor = 0;
    for (int delay : delays) {
        total += delay;
        // gcd(0, d) is d, so the divisor starts at the first delay; delays 10 and 20 give divisor
        // 10 and total 30.
        divisor = std::gcd(divisor, delay);
    }
    if (divisor <= 0) return nullptr;
    std::vector<std::shared_ptr<platform::Image>> frames;
    frames.reserve(static_cast<std::size_t>(total / divisor));
    for (std::size_t i = 0; i < images.size(); ++i) {
        // With those delays the frame list is A once and B twice: three slots of 0.1 s, lasting
        // 0.3 s in all.
        for (int k = 0; k < delays[i] / divisor; ++k) frames.push_back(images[i]);
    }
    return platform::Image::animated(std::move(frames), total / 100.0);
}

std::shared_ptr<platform::Image> animatedImageWithAnimatedGIFData(const std::string& data) {
    auto source = platform::GIFImageSource::fromData(data);
    return source ? animatedImageWithImageSource(*source) : nullptr;
}

std::shared_ptr<platform::Image> animatedImageWithAnimatedGIFURL(const std::string& path) {
    auto source = platform::GIFImageSource::fromFile(path);
    return source ? animatedImageWithImageSource(*source) : nullptr;
}

}  // namespace kestrune
