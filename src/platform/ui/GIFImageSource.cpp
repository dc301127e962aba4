/*
 * Reads GIF bytes only far enough to count frames and keep each frame's delay, without decoding
 * pixels. fromData checks the header, reads the logical screen size and skips any global colour
 * table. It then walks the blocks: a graphic control extension leaves a pending delay that the
 * next image descriptor takes as its frame, and other extensions are skipped. Reader holds a
 * reference to the bytes and a position, and every read that could run past the end is guarded by
 * has() or skip(). fromFile feeds fromData, and the accessors index the recorded delays.
 */
#include "platform/ui/GIFImageSource.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/Image.h"

namespace platform {
namespace {

// Reader keeps only a reference, so the string must outlive it; byte() and u16() don't check
// bounds, so callers check has() first.
class Reader {
public:
    explicit Reader(const std::string& bytes) : data_(bytes) {}
    bool has(std::size_t n) const { return pos_ + n <= data_.size(); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(data_[pos_++]); }
    // The value is little-endian: bytes 10 and 1 give 10 | (1 << 8) = 266.
    int u16() {
        const int lo = byte();
        const int hi = byte();
        return lo | (hi << 8);
    }
    bool skip(std::size_t n) {
        if (!has(n)) return false;
        pos_ += n;
        return true;
    }
    /// Skips a chain of data sub-blocks up to and including the zero-length terminator.
    bool skipSubBlocks() {
        while (has(1)) {
            const std::size_t len = byte();
            if (len == 0) return true;
            if (!skip(len)) return false;
        }
        return false;
    }
    std::string_view view(std::size_t n) const { return std::string_view(data_).substr(pos_, n); }

private:
    const std::string& data_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<GIFImageSource> GIFImageSource::fromData(const std::string& bytes, std::string name) {
    Reader in(bytes);
    // The 6-byte signature plus the 7-byte logical screen descriptor make 13 bytes, so the reads
    // up to the colour table need no further checks.
    if (!in.has(13)) return std::nullopt;
    const auto signature = in.view(6);
    if (signature != "GIF87a" && signature != "GIF89a") return std::nullopt;
    in.skip(6);
    GIFImageSource source;
    source.name_ = std::move(name);
    const int width = in.u16();
    const int height = in.u16();
    source.size_ = Size{double(width), double(height)};
    const std::uint8_t flags = in.byte();
    in.skip(2);  // background colour index, pixel aspect ratio
    if (flags & 0x80) {
        // The low three bits n give 2^(n+1) entries of three bytes each, so n = 7 gives 768 bytes;
        // a table cut short returns the size with no frames.
        if (!in.skip(3u * (1u << ((flags & 0x07) + 1)))) return source;
    }
    std::optional<int> pendingDelay;
    while (in.has(1)) {
        const std::uint8_t introducer = in.byte();
        if (introducer == 0x3B) break;  // trailer
        if (introducer == 0x21) {
            if (!in.has(1)) break;
            const std::uint8_t label = in.byte();
            // The delay is taken only from a block of at least 4 bytes: the packed byte and two
            // delay bytes are read, then len - 3 bytes are skipped.
            if (label == 0xF9 && in.has(6)) {
                const std::size_t len = in.byte();
                if (len >= 4 && in.has(len)) {
                    in.byte();  // packed fields
                    pendingDelay = in.u16();
                    in.skip(len - 3);
                } else if (!in.skip(len)) {
                    break;
                }
                if (!in.skipSubBlocks()) break;
            } else if (!in.skipSubBlocks()) {
                break;
            }
        } else if (introducer == 0x2C) {
            if (!in.has(9)) break;
            in.skip(8);
            const std::uint8_t imageFlags = in.byte();
            if (imageFlags & 0x80) {
                if (!in.skip(3u * (1u << ((imageFlags & 0x07) + 1)))) break;
            }
            if (!in.skip(1)) break;  // LZW minimum code size
            if (!in.skipSubBlocks()) break;
            // An image with no control extension before it gets nullopt; the reset makes each
            // delay apply to one image only.
            source.frames_.push_back(pendingDelay);
            pendingDelay.reset();
        } else {
            break;  // not a block we know: stop reading, keep what we have
        }
    }
    return source;
}

std::optional<GIFImageSource> GIFImageSource::fromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The source is named after the file's stem, so "a/loader.gif" gives "loader".
    return fromData(bytes, std::filesystem::path(path).stem().string());
}

std::shared_ptr<Image> GIFImageSource::imageAt(std::size_t index) const {
    if (index >= frames_.size()) return nullptr;
    return Image::frame(name_, index, size_);
}

std::optional<GIFFrameProperties> GIFImageSource::propertiesAt(std::size_t index) const {
    if (index >= frames_.size()) return std::nullopt;
    GIFFrameProperties props;
    if (frames_[index]) {
        // File delays are hundredths of a second, so 10 gives 0.1 s.
        props.delayTime = *frames_[index] / 100.0;
        props.unclampedDelayTime = *frames_[index] / 100.0;
    }
    return props;
}

std::optional<int> GIFImageSource::rawDelayAt(std::size_t index) const {
    if (index >= frames_.size()) return std::nullopt;
    return frames_[index];
}

}  // namespace platform
