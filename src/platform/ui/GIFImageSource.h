#pragma once
// An image source over GIF data: the number of frames and each frame's delay, read from the file itself.
// Pixels are never decoded; a frame is an Image of kind Frame that knows its source and index.
//
//   auto source = platform::GIFImageSource::fromFile(path);     // nullopt when the data is not a GIF
//   for (std::size_t i = 0; i < source->count(); ++i) {
//       auto props = source->propertiesAt(i);                    // delays in seconds, when the frame has them
//       auto frame = source->imageAt(i);
//   }
//
// What is read: the header ("GIF87a"/"GIF89a"), the logical screen (size, global colour table), and the
// blocks in order; a graphic control extension gives the delay of the next image. Both delays answer the
// value written in the file, in seconds (hundredths / 100): no clamping of short delays is applied, so a
// frame written with delay 0 answers 0 for both. A frame without a graphic control extension has no delays.
//
// Traps:
// - Data that stops in the middle keeps the frames read completely before the break.
// - A GIF with a header and no image blocks is a valid source with count() 0; imageAt(0) is nullptr.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

class Image;

struct GIFFrameProperties {
    std::optional<double> delayTime;           // seconds
    std::optional<double> unclampedDelayTime;  // seconds
};

class GIFImageSource {
public:
    static std::optional<GIFImageSource> fromData(const std::string& bytes, std::string name = "gif");
    static std::optional<GIFImageSource> fromFile(const std::string& path);

    std::size_t count() const { return frames_.size(); }
    Size size() const { return size_; }
    const std::string& name() const { return name_; }
    /// The frame's image, or nullptr when `index` is out of range.
    std::shared_ptr<Image> imageAt(std::size_t index) const;
    /// The frame's properties, or nullopt when `index` is out of range.
    std::optional<GIFFrameProperties> propertiesAt(std::size_t index) const;
    /// The raw delay in hundredths of a second as written in the file (nullopt: no control extension).
    std::optional<int> rawDelayAt(std::size_t index) const;

private:
    std::string name_;
    Size size_;
    std::vector<std::optional<int>> frames_;  // raw delay per frame
};

}  // namespace platform
