/*
 * Covers reading GIF data into frames and building images by name, host name, colour and tint.
 * `makeGIF` builds small GIFs in memory with chosen frame delays, and the tests check the frame
 * count, each frame's delay in seconds, frame names of the form "name#index", how bad, empty or
 * cut-short data is handled, the bundled "loader" animation, and lookup of named pictures in the
 * library's bundle and in a host bundle written to a temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/ui/GIFImageSource.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

/// A small GIF: header, a 2-colour global table, then one image per entry of `delays` (nullopt: no graphic
/// control extension before it), each image a 1x1 picture.
std::string makeGIF(const std::vector<std::optional<int>>& delays, bool trailer = true) {
    std::string g = "GIF89a";
    g += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);
    g += std::string("\x00\x00\x00\xff\xff\xff", 6);
    for (auto delay : delays) {
        // A frame with no delay gets no extension block at all, which `propertiesAt` reports as a
        // missing delay.
        if (delay) {
            g += std::string("\x21\xf9\x04\x00", 4);
            // The delay is written as 16 bits with the low byte first: 300 gives 44 then 1.
            g += char(*delay & 0xff);
            g += char((*delay >> 8) & 0xff);
            g += std::string("\x00\x00", 2);
        }
        g += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        g += std::string("\x02\x02\x44\x01\x00", 5);  // LZW code size, one sub-block, terminator
    }
    // The closing byte is written unless `trailer` is false.
    if (trailer) g += '\x3b';
    return g;
}

TEST(PlatformUIGIF, ReadsFrameDelaysFromTheFile) {
    // Delays are given in hundredths of a second, so 10 is read as 0.1 s and 300 as 3.0 s; frames
    // are named after the source's name and their index, "test#0" to "test#4".
    auto source = GIFImageSource::fromData(makeGIF({10, 20, 0, std::nullopt, 300}), "test");
    ASSERT_TRUE(source);
    ASSERT_EQ(source->count(), 5u);
    struct Expect {
        std::optional<double> delay;
    };
    const std::vector<Expect> expected = {{0.1}, {0.2}, {0.0}, {std::nullopt}, {3.0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        auto props = source->propertiesAt(i);
        ASSERT_TRUE(props);
        EXPECT_EQ(props->delayTime, expected[i].delay);
        // Short delays such as 0.1 s and zero are kept as written, so the clamped and unclamped
        // values match.
        EXPECT_EQ(props->unclampedDelayTime, expected[i].delay) << "no clamping of short delays";
        auto frame = source->imageAt(i);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->name(), "test#" + std::to_string(i));
    }
    // Asking past the last frame gives an empty optional and a null image.
    EXPECT_FALSE(source->propertiesAt(5));
    EXPECT_EQ(source->imageAt(5), nullptr);
    EXPECT_EQ(source->size(), (Size{1, 1}));
}

TEST(PlatformUIGIF, BadOrEmptyDataGivesNoSourceOrNoFrames) {
    EXPECT_FALSE(GIFImageSource::fromData("not a gif at all"));
    EXPECT_FALSE(GIFImageSource::fromData(""));
    EXPECT_FALSE(GIFImageSource::fromFile("/no/such/file.gif"));

    // A valid header and trailer with no frames still make a source, one with zero frames.
    auto empty = GIFImageSource::fromData(makeGIF({}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(), 0u);
    EXPECT_EQ(empty->imageAt(0), nullptr);
    EXPECT_EQ(Image::animated({}, 1.0), nullptr) << "no frames, no image";

    auto full = makeGIF({10, 10});
    // Cutting 8 bytes removes the trailer and the last 7 of the second frame's 15 image bytes, so
    // the first frame is kept and the second dropped.
    auto cut = GIFImageSource::fromData(full.substr(0, full.size() - 8));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->count(), 1u) << "a frame cut short is dropped, the earlier one kept";
}

TEST(PlatformUIGIF, TheSpinnerResourceHasFramesWithDelays) {
    auto path = Bundle::framework().imagePath("loader");
    ASSERT_TRUE(path);
    auto source = GIFImageSource::fromFile(*path);
    ASSERT_TRUE(source);
    ASSERT_GT(source->count(), 1u);
    std::vector<std::shared_ptr<Image>> frames;
    for (std::size_t i = 0; i < source->count(); ++i) {
        // `value_or(0)` makes a frame with no delay fail the check instead of reading an empty
        // optional.
        EXPECT_GT(source->propertiesAt(i)->delayTime.value_or(0), 0);
        frames.push_back(source->imageAt(i));
    }
    // Builds one animated image from every frame with a total duration of 0.8 s.
    auto spinner = Image::animated(frames, 0.8);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->describe(), "loader (animated, 8 frames, 0.80 s)");
}

TEST(PlatformUIImage, NamedHostColouredAndTintedImages) {
    auto computer = Image::named("computer");
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->kind(), ImageKind::Named);
    // A picture the host app's bundle has and the library's has not: found there, never by the library's lookup.
    namespace fs = std::filesystem;
    // The process id keeps this temporary host bundle apart from other runs of the test.
    const fs::path hostApp = fs::temp_directory_path() / ("ks-host-app-" + std::to_string(::getpid()));
    fs::create_directories(hostApp / "images");
    // The bundle's catalogue maps the picture's name to its file, and the file is written next to
    // it.
    std::ofstream(hostApp / "images" / "catalogue.json") << R"({"onlyInTheHostApp": "onlyInTheHostApp.png"})";
    std::ofstream(hostApp / "images" / "onlyInTheHostApp.png") << "PNG";
    Bundle hostBundle(hostApp.string());
    auto hostPicture = Image::named("onlyInTheHostApp", hostBundle);
    ASSERT_NE(hostPicture, nullptr);
    EXPECT_EQ(hostPicture->name(), "onlyInTheHostApp");
    // The library's own lookup does not see the host picture, and the host bundle does not see the
    // library's picture.
    EXPECT_EQ(Image::named("onlyInTheHostApp"), nullptr);
    EXPECT_EQ(Image::named("computer", hostBundle), nullptr);
    fs::remove_all(hostApp);
    EXPECT_EQ(Image::hostImage("router")->describe(), "host:router");
    // The colour's components are shown in hexadecimal: 23, 129 and 227 become 17, 81 and E3.
    EXPECT_EQ(Image::withColor(Color::rgb(23, 129, 227))->describe(), "colour #1781E3");
    // Painting keeps the original's size and keeps it as the base; the colour is shown with its
    // alpha, here 0.60.
    auto tinted = computer->paintedInColor(Color::white(1, 0.6));
    EXPECT_EQ(tinted->describe(), "computer painted #FFFFFF/0.60");
    EXPECT_EQ(tinted->size(), computer->size());
    EXPECT_EQ(tinted->base()->name(), "computer");
}

}  // namespace
