#pragma once
// Image helpers: single-colour images (button backgrounds), an image painted in one colour through its own
// shape, and the animated image of a GIF with its frame timing kept.
//
//   button->setBackgroundImage(ks_imageFromColor(platform::Color::rgb(23, 129, 227)), kControlStateNormal);
//   auto tinted = ks_imagePaintedInColor(icon, platform::Color::white(0.2));
//   auto spinner = animatedImageWithAnimatedGIFURL(*bundle.pathForResource("loader", "gif"));
//
// GIF timing: each frame's delay in hundredths of a second is its unclamped delay, or (when that is absent
// or 0) its delay, times 100 rounded; a frame without a positive delay counts 1. The frame list repeats each
// frame delay / gcd(all delays) times and lasts the sum of the delays.
//
// Trap: a GIF without frames, or data that is not a GIF, gives nullptr (no image), never a division by zero.
#include <memory>
#include <string>

#include "platform/ui/GIFImageSource.h"
#include "platform/ui/Image.h"

namespace kestrune {

std::shared_ptr<platform::Image> ks_imageOfSize(platform::Size size, platform::Color color);
/// 1 x 1 pt.
std::shared_ptr<platform::Image> ks_imageFromColor(platform::Color color);
/// nullptr for a null image.
std::shared_ptr<platform::Image> ks_imagePaintedInColor(const std::shared_ptr<platform::Image>& image,
                                                        platform::Color color);

std::shared_ptr<platform::Image> animatedImageWithAnimatedGIFData(const std::string& data);
std::shared_ptr<platform::Image> animatedImageWithAnimatedGIFURL(const std::string& path);
/// The frame builder both loaders use.
std::shared_ptr<platform::Image> animatedImageWithImageSource(const platform::GIFImageSource& source);
/// One frame's delay in hundredths of a second, as the frame builder counts it.
int ks_gifFrameDelay(const platform::GIFImageSource& source, std::size_t index);

}  // namespace kestrune
