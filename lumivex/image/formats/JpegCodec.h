// JPEG files: decoding through libjpeg straight into the working pixel
// format (FreeImage's 24-bit bitmap and its conversion would touch the
// picture's memory twice more), hearing each of its warnings
// (JpegDecoder.h); encoding from it through libturbojpeg; lossless quarter
// turns of the compressed data through libjpeg, writing the turned blocks
// from the read ones (JpegCoefficientTurn.h).
#pragma once

#include "lumivex/image/LargeBuffer.h"

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <memory>
#include <span>

namespace lvx {

// Compressed bytes; empty after a failure.
class CJpegBytes {
public:
    CJpegBytes() = default;
    // Bytes allocated with malloc (libjpeg's memory destination).
    CJpegBytes(unsigned char* data, unsigned long size);
    // The first bytes of the buffer.
    CJpegBytes(ULargeBuffer buffer, unsigned long size);

    bool isEmpty() const { return !m_heapBytes && !m_largeBytes; }
    const uint8_t* data() const { return m_largeBytes ? m_largeBytes.get() : m_heapBytes.get(); }
    size_t size() const { return m_size; }

private:
    struct SHeapFree {
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t, SHeapFree> m_heapBytes;
    ULargeBuffer m_largeBytes;
    size_t m_size = 0;
};

enum class EQuarterTurn { clockwise, half, counterClockwise };

// A new opaque image (0 alpha bits) of the compressed picture; null for a
// CMYK picture or a side outside 1 .. 16000 (both logged with the path), for
// data whose decoding stops before the last row, and for scan data that
// cannot fill the picture (JpegScanData.h). A picture that decodes with
// warnings is kept, as every reader keeps it; `damaged` (when not null)
// tells whether a warning said that data it needs was missing or did not
// decode (a cut file: its missing part is filled), by their meanings in
// JpegWarnings.h.
korvo::P<korvo::gui::IImage> decodeJpeg(std::span<const uint8_t> bytes, const korvo::String& path,
                                        bool* damaged = nullptr);
// The image's colours at the quality (1 .. 100), chroma halved both ways;
// a grey image (red, green and blue alike in every pixel) as one grey
// component. Alpha is dropped.
CJpegBytes encodeJpeg(korvo::gui::IImage& image, int32_t quality);
// The picture turned without loss, every marker copied; empty when the
// picture is not made of whole blocks where the turn needs them, its scan
// data cannot fill every block of it (JpegScanData.h), the data cannot be
// transformed, or is damaged (a damaged picture would be turned as it was
// decoded). A picture whose warnings are all harmless turns. The turn holds
// the file's coefficients once, beside the file and the turned file.
CJpegBytes turnJpeg(std::span<const uint8_t> bytes, EQuarterTurn turn);

}
