// Test helpers of the drawing classes: a memory DC with a DIB section whose
// pixels the test reads, a drawing on a DC that records its blended
// primitives instead of drawing them, and images made of one colour.
#pragma once

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/native/draw/DCDrawBase.h"
#include "korvo/gui/native/draw/Win32Handles.h"
#include "support/MemoryDc.h"
#include "support/StringText.h"

#include "winapi/gdi32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace drawtest {

// 0xAARRGGBB, as the bytes B, G, R, A of a DIB hold it.
using Pixel = uint32_t;

// Opaque black unless told otherwise.
class DibDc : public testsupport::MemoryDc {
public:
    DibDc(int32_t width, int32_t height, Pixel fill = 0xFF000000u) : MemoryDc(width, height, fill) {}
};

// The blended primitives as lines: "fillRect 1,2,3,4", "pixel 5,6",
// "text 1,2 OK", ...
class CRecordingDCDraw : public korvo::gui::win32::CDCDrawBase {
public:
    explicit CRecordingDCDraw(HDC dc, bool ownsDC = false) { attach(dc, nullptr, ownsDC); }

    std::vector<std::string> blends;

    using CDCDrawBase::appliedClipRect;
    using CDCDrawBase::baseClipRect;

protected:
    void blendPixel(korvo::CPoint point) override { blends.push_back("pixel " + text(point)); }
    void blendLine(korvo::CPoint start, korvo::CPoint end) override
    {
        blends.push_back("line " + text(start) + " " + text(end));
    }
    void blendRect(const korvo::CRect& rect) override { blends.push_back("rect " + text(rect)); }
    void blendFillRect(const korvo::CRect& rect) override { blends.push_back("fillRect " + text(rect)); }
    void blendEllipse(const korvo::CRect& bounds, int32_t penWidth) override
    {
        blends.push_back("ellipse " + text(bounds) + " " + std::to_string(penWidth));
    }
    void blendFillEllipse(const korvo::CRect& bounds) override { blends.push_back("fillEllipse " + text(bounds)); }
    void blendText(korvo::CPoint topLeft, const korvo::String& string) override
    {
        blends.push_back("text " + text(topLeft) + " " + testsupport::utf8(string));
    }

private:
    static std::string text(korvo::CPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }
    static std::string text(const korvo::CRect& rect)
    {
        return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + ","
            + std::to_string(rect.height);
    }
};

// An icon of 4 × 4 that must not be drawn: handing out its handle fails
// the test.
class CUndrawnIcon : public korvo::CObject, public virtual korvo::gui::win32::IWin32Icon {
public:
    korvo::CSize getSize() const override { return {4, 4}; }
    HICON getHIcon() const override
    {
        ADD_FAILURE() << "the icon was drawn";
        return nullptr;
    }
};

// An image of the working format (bytes B, G, R, A) filled with one pixel
// value; opaque when its alpha is full.
inline korvo::P<korvo::gui::IRGBAImage> imageOf(korvo::CSize size, Pixel fill)
{
    const korvo::P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    korvo::P<korvo::gui::IRGBAImage> image = korvo::gui::newRGBAImage(size, *format);
    uint8_t* first = image->getFirstRow();
    for (int32_t y = 0; y < size.height; ++y) {
        auto* row = reinterpret_cast<Pixel*>(first + y * image->getStride());
        for (int32_t x = 0; x < size.width; ++x)
            row[x] = fill;
    }
    image->updateOpaque();
    return image;
}

// Whether every colour channel is within the tolerance; alpha is not
// compared.
inline bool near(Pixel actual, Pixel expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFFu);
        const int e = static_cast<int>((expected >> shift) & 0xFFu);
        if (a - e > tolerance || e - a > tolerance)
            return false;
    }
    return true;
}

inline void setImagePixel(korvo::gui::IRGBAImage& image, int32_t x, int32_t y, Pixel value)
{
    reinterpret_cast<Pixel*>(image.getFirstRow() + y * image.getStride())[x] = value;
}

inline Pixel imagePixel(korvo::gui::IRGBAImage& image, int32_t x, int32_t y)
{
    return reinterpret_cast<const Pixel*>(image.getFirstRow() + y * image.getStride())[x];
}

}
