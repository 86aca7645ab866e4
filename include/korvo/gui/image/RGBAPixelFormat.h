// The RGBA pixel format value. It keeps the numbers it was made with,
// unchecked and unchangeable; images and scans embed a copy of the format
// they were given. Immutable, so any thread may read it.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/image/PixelFormat.h"

#include <array>

namespace korvo::gui {

class CRGBAPixelFormat : public CObject, public IRGBAPixelFormat {
public:
    // Every field 0.
    CRGBAPixelFormat();
    // The working format of the application is (32, 8, 16, 8, 8, 8, 0, 8, 24):
    // bytes blue, green, red, alpha.
    CRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redShift, int32_t greenBits, int32_t greenShift,
                     int32_t blueBits, int32_t blueShift, int32_t alphaBits, int32_t alphaShift);
    // Bit counts and shifts in channel order red, green, blue, alpha.
    CRGBAPixelFormat(int32_t bitsPerPixel, const int32_t channelBits[channelCount],
                     const int32_t channelShifts[channelCount]);
    explicit CRGBAPixelFormat(const IRGBAPixelFormat& other);
    // A copy of the values; the new object starts with one reference.
    CRGBAPixelFormat(const CRGBAPixelFormat& other);
    CRGBAPixelFormat& operator=(const CRGBAPixelFormat&) = delete;

    int32_t getBitsPerPixel() const override { return m_bitsPerPixel; }
    int32_t getRedBits() const override { return m_bits[channelRed]; }
    int32_t getGreenBits() const override { return m_bits[channelGreen]; }
    int32_t getBlueBits() const override { return m_bits[channelBlue]; }
    int32_t getAlphaBits() const override { return m_bits[channelAlpha]; }
    int32_t getRedShift() const override { return m_shifts[channelRed]; }
    int32_t getGreenShift() const override { return m_shifts[channelGreen]; }
    int32_t getBlueShift() const override { return m_shifts[channelBlue]; }
    int32_t getAlphaShift() const override { return m_shifts[channelAlpha]; }
    int32_t getChannelBits(int32_t channel) const override;
    int32_t getChannelShift(int32_t channel) const override;

    // The same bits per pixel and the same bit count and shift in every
    // channel, absent channels included; false for null or a format that is
    // not RGBA.
    bool equals(const IPixelFormat* other) const;

    // "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, ...)",
    // not localised; conversion errors quote it.
    String toString() const override;

private:
    int32_t m_bitsPerPixel = 0;
    std::array<int32_t, channelCount> m_bits{};
    std::array<int32_t, channelCount> m_shifts{};
};

P<CRGBAPixelFormat> newRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redShift, int32_t greenBits,
                                       int32_t greenShift, int32_t blueBits, int32_t blueShift, int32_t alphaBits,
                                       int32_t alphaShift);

// The RGBA layout of any format, or null when it is not RGBA.
const IRGBAPixelFormat* asRGBAPixelFormat(const IPixelFormat* format);

}
