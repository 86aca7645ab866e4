// What the picture tools' tests share: a fixture with a temporary folder,
// the tests' system service (file URIs to paths) and a log manager that
// records the entries, and helpers that make pictures and picture files.
#pragma once

#include "lumivex/image/formats/FreeImageTools.h"

#include "korvo/Log.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include "support/FileText.h"
#include "support/RecordingLogManager.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <FreeImage.h>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace picturetest {

using testsupport::CRecordingLogManager;

struct SPixel {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;

    friend bool operator==(const SPixel&, const SPixel&) = default;
};
using PixelFunction = std::function<SPixel(int32_t x, int32_t y)>;

// A colourful picture with distinct quarters, opaque.
inline SPixel quarters(int32_t x, int32_t y)
{
    return {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 30), static_cast<uint8_t>((x + y) * 3),
            255};
}

inline korvo::P<korvo::gui::CRGBAPixelFormat> workingFormat(int32_t alphaBits)
{
    return korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, alphaBits, 24);
}

// An image in the working layout with 8 or 0 alpha bits; opaque flag from
// its pixels.
inline korvo::P<korvo::gui::IRGBAImage> makeImage(int32_t width, int32_t height, int32_t alphaBits,
                                                  const PixelFunction& pixel)
{
    const auto image = korvo::gui::newRGBAImage({width, height}, *workingFormat(alphaBits));
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image->getFirstRow() + int64_t{y} * image->getStride();
        for (int32_t x = 0; x < width; ++x) {
            const SPixel p = pixel(x, y);
            row[x * 4] = p.blue;
            row[x * 4 + 1] = p.green;
            row[x * 4 + 2] = p.red;
            row[x * 4 + 3] = p.alpha;
        }
    }
    image->updateOpaque();
    return image;
}

inline SPixel pixelAt(korvo::gui::IImage& image, int32_t x, int32_t y)
{
    auto* rgba = dynamic_cast<korvo::gui::IRGBAImage*>(&image);
    const uint8_t* p = rgba->getFirstRow() + int64_t{y} * rgba->getStride() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Large pictures sit in large buffers, which start on a 2 MiB boundary.
inline bool isOnAHugePage(const void* address)
{
    constexpr uintptr_t hugePageBytes = uintptr_t{2} << 20;
    return reinterpret_cast<uintptr_t>(address) % hugePageBytes == 0;
}

inline int32_t alphaBitsOf(korvo::gui::IImage& image)
{
    return dynamic_cast<korvo::gui::IRGBAImage&>(image).getRGBAPixelFormat()->getAlphaBits();
}

struct SBitmapUnload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, SBitmapUnload>;

// A FreeImage bitmap of 24 or 32 bits, (x, y) counted from the top.
inline Bitmap makeBitmap(int32_t width, int32_t height, unsigned bits, const PixelFunction& pixel)
{
    Bitmap bitmap(FreeImage_Allocate(width, height, static_cast<int>(bits), 0xFF0000, 0x00FF00, 0x0000FF));
    const unsigned step = bits / 8;
    for (int32_t y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const SPixel p = pixel(x, y);
            line[x * step] = p.blue;
            line[x * step + 1] = p.green;
            line[x * step + 2] = p.red;
            if (step == 4)
                line[x * step + 3] = p.alpha;
        }
    }
    return bitmap;
}

class PictureToolsTest : public testing::Test {
protected:
    PictureToolsTest()
        : m_system(korvo::adopt(new testsupport::CTestSystem))
        , m_savedLogManager(std::exchange(korvo::ILogManager::global, log))
    {
    }
    ~PictureToolsTest() override { korvo::ILogManager::global = m_savedLogManager; }

    std::string path(const std::string& name) const { return folder.file(name); }
    korvo::P<korvo::IURI> uri(const std::string& name) const
    {
        return korvo::nativePathToURI(testsupport::fromUtf8(path(name)));
    }
    // Saves the bitmap with FreeImage itself.
    std::string saveWithFreeImage(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& name, int flags = 0)
    {
        EXPECT_TRUE(FreeImage_Save(format, bitmap, path(name).c_str(), flags)) << name;
        return path(name);
    }

    testsupport::TemporaryFolder folder;
    korvo::P<CRecordingLogManager> log = korvo::adopt(new CRecordingLogManager);
    korvo::P<lvx::IImageTools> tools = lvx::CFreeImageTools::create();

private:
    testsupport::ScopedGlobalSystem m_system;
    korvo::P<korvo::ILogManager> m_savedLogManager;
};

}
