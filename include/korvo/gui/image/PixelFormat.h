// Pixel formats: how one pixel of an image or a scan line is laid out.
//
// IPixelFormat names any format; the one kind that exists is the RGBA format,
// where a pixel is an unsigned integer of getBitsPerPixel bits stored least
// significant byte first, and each channel occupies getChannelBits bits from
// bit getChannelShift on. A channel of 0 bits is absent; a format without
// alpha bits has no transparency. Alpha is straight, never premultiplied.
// Code that needs the layout casts to IRGBAPixelFormat and treats a failed
// cast as "not convertible" or "not equal".
#pragma once

#include "korvo/IBase.h"

#include <cstdint>

namespace korvo::gui {

// Channel indexes, the same everywhere in the image model.
enum EColorChannel : int32_t {
    channelRed = 0,
    channelGreen = 1,
    channelBlue = 2,
    channelAlpha = 3,
};
inline constexpr int32_t channelCount = 4;

class IPixelFormat : public virtual IBase {};

class IRGBAPixelFormat : public virtual IPixelFormat {
public:
    virtual int32_t getBitsPerPixel() const = 0;
    virtual int32_t getRedBits() const = 0;
    virtual int32_t getGreenBits() const = 0;
    virtual int32_t getBlueBits() const = 0;
    virtual int32_t getAlphaBits() const = 0;
    virtual int32_t getRedShift() const = 0;
    virtual int32_t getGreenShift() const = 0;
    virtual int32_t getBlueShift() const = 0;
    virtual int32_t getAlphaShift() const = 0;
    // By EColorChannel; another index is CInvalidArgError.
    virtual int32_t getChannelBits(int32_t channel) const = 0;
    virtual int32_t getChannelShift(int32_t channel) const = 0;
};

// Bytes one pixel takes in memory: 32 bits give 4, 24 give 3, 15 give 2.
constexpr int32_t bytesPerPixel(int32_t bitsPerPixel)
{
    return static_cast<int32_t>((int64_t{bitsPerPixel} + 7) / 8);
}

}
