/*
 * Describes how red, green, blue and alpha lie in a pixel, as a bit count and a shift per channel
 * beside the total bits per pixel. The constructors store what they are given without checking it,
 * so limits are left to users such as the scan converter's canConvert. Channel indexes, by
 * contrast, are checked on each access, and equality and the text form are built from the same
 * stored values.
 */
#include "korvo/gui/image/RGBAPixelFormat.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"

#include <utility>

namespace korvo::gui {

namespace {

void checkChannel(int32_t channel, const char* method)
{
    if (channel < 0 || channel >= channelCount)
        throw CInvalidArgError(String("channel index outside 0 to 3"), String(method));
}

}

CRGBAPixelFormat::CRGBAPixelFormat() = default;

CRGBAPixelFormat::CRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redShift, int32_t greenBits,
                                   int32_t greenShift, int32_t blueBits, int32_t blueShift, int32_t alphaBits,
                                   int32_t alphaShift)
    : m_bitsPerPixel(bitsPerPixel)
    , m_bits{redBits, greenBits, blueBits, alphaBits}
    , m_shifts{redShift, greenShift, blueShift, alphaShift}
{
}

CRGBAPixelFormat::CRGBAPixelFormat(int32_t bitsPerPixel, const int32_t channelBits[channelCount],
                                   const int32_t channelShifts[channelCount])
    : m_bitsPerPixel(bitsPerPixel)
{
    for (int32_t channel = 0; channel < channelCount; ++channel) {
        m_bits[channel] = channelBits[channel];
        m_shifts[channel] = channelShifts[channel];
    }
}

// Reads through the interface, so any implementation of IRGBAPixelFormat can be copied, and the
// copy no longer depends on it.
CRGBAPixelFormat::CRGBAPixelFormat(const IRGBAPixelFormat& other) : m_bitsPerPixel(other.getBitsPerPixel())
{
    for (int32_t channel = 0; channel < channelCount; ++channel) {
        m_bits[channel] = other.getChannelBits(channel);
        m_shifts[channel] = other.getChannelShift(channel);
    }
}

// The CObject base is built afresh and not copied, so only the format's values pass from one
// object to the other.
CRGBAPixelFormat::CRGBAPixelFormat(const CRGBAPixelFormat& other)
    : CObject()
    , m_bitsPerPixel(other.m_bitsPerPixel)
    , m_bits(other.m_bits)
    , m_shifts(other.m_shifts)
{
}

int32_t CRGBAPixelFormat::getChannelBits(int32_t channel) const
{
    checkChannel(channel, "korvo::gui::CRGBAPixelFormat::getChannelBits");
    return m_bits[channel];
}

int32_t CRGBAPixelFormat::getChannelShift(int32_t channel) const
{
    checkChannel(channel, "korvo::gui::CRGBAPixelFormat::getChannelShift");
    return m_shifts[channel];
}

bool CRGBAPixelFormat::equals(const IPixelFormat* other) const
{
    const IRGBAPixelFormat* rgba = asRGBAPixelFormat(other);
    if (!rgba || rgba->getBitsPerPixel() != m_bitsPerPixel)
        return false;
    // Shifts count even for channels of 0 bits: two 24-bit formats that differ only in the shift
    // of their absent alpha are unequal, and the scan converter then uses its tables for them.
    for (int32_t channel = 0; channel < channelCount; ++channel) {
        if (rgba->getChannelBits(channel) != m_bits[channel] || rgba->getChannelShift(channel) != m_shifts[channel])
            return false;
    }
    return true;
}

String CRGBAPixelFormat::toString() const
{
    // The missing blanks after "g:", "b:" and "a:" are part of the text.
    String text("RGBA pixel format (bpp: %BPP%, r: %RB% bits at %RO%, g:%GB% bits at %GO%, "
                "b:%BB% bits at %BO%, a:%AB% bits at %AO%)");
    const std::pair<const char*, int32_t> values[] = {
        {"%BPP%", m_bitsPerPixel},       {"%RB%", m_bits[channelRed]},     {"%RO%", m_shifts[channelRed]},
        {"%GB%", m_bits[channelGreen]},  {"%GO%", m_shifts[channelGreen]}, {"%BB%", m_bits[channelBlue]},
        {"%BO%", m_shifts[channelBlue]}, {"%AB%", m_bits[channelAlpha]},   {"%AO%", m_shifts[channelAlpha]},
    };
    // Each replacement works on the result of the one before. That is harmless because the
    // inserted numbers contain no percent sign and cannot form a placeholder.
    for (const auto& [placeholder, value] : values)
        text = text.replace(String(placeholder), String::fromInt(value));
    return text;
}

// After the pixel size come pairs of bits and shift: 24, 8, 0, 8, 8, 8, 16, 0, 0 puts red in bits
// 0 to 7, green in 8 to 15, blue in 16 to 23 and has no alpha.
P<CRGBAPixelFormat> newRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redShift, int32_t greenBits,
                                       int32_t greenShift, int32_t blueBits, int32_t blueShift, int32_t alphaBits,
                                       int32_t alphaShift)
{
    return adopt(new CRGBAPixelFormat(bitsPerPixel, redBits, redShift, greenBits, greenShift, blueBits, blueShift,
                                      alphaBits, alphaShift));
}

// The result is a plain pointer to the same object, so the caller must keep the format alive while
// using it. Callers take null to mean that the format is not RGBA.
const IRGBAPixelFormat* asRGBAPixelFormat(const IPixelFormat* format)
{
    // cast only asks the object; it changes nothing.
    return cast<IRGBAPixelFormat>(const_cast<IPixelFormat*>(format));
}

}
