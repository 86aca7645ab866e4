// A scan that delivers another scan's area resized to a target size by
// bilinear interpolation in fixed point: 11-bit weights in each direction,
// one floating-point computation per line, every byte of a pixel
// interpolated by itself (so the channel order does not matter).
//
// Sources of 8-bit channels in 24 bits (no alpha) or 32 bits (8-bit alpha)
// are read as they are; any other source is first converted, through the
// global converter manager, to 32 bits R, G, B, A (when it has alpha or is
// not RGBA) or 24 bits R, G, B. Reading lines top to bottom reads each source
// line once or twice and never rewinds the source. At the source's size the
// scan passes every call through, but answers its area at (0, 0).
//
// The last target pixel of a line weights the source column its position
// falls on against the source's last column (not the next column) by the
// position's fraction.
//
// A window of the target limits the scan to that part: its lines are the
// window's rows of the whole target, its pixels the window's columns, the
// same bytes as those of the full scan, while only the source lines and
// columns they need are read.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/ImageScan.h"

#include <vector>

namespace korvo::gui {

class CScalingImageScan : public CObject, public IImageScan {
public:
    // A negative target size, or lines of more than 2^31 - 1 bytes, is
    // CInvalidArgError; a needed converter that cannot be made is
    // CImageConversionError.
    CScalingImageScan(P<IImageScan> source, CSize targetSize);
    // Only the window of the target (inside (0, 0, targetSize), else
    // CInvalidArgError).
    CScalingImageScan(P<IImageScan> source, CSize targetSize, const CRect& window);

    CRect getRect() const override { return {0, 0, m_window.width, m_window.height}; }
    P<IPixelFormat> getPixelFormat() const override;
    // Null before the first line.
    const uint8_t* getLine(int32_t plane) override;
    int32_t getLineSize(int32_t plane) const override;
    int32_t getLineIndex() const override;
    bool nextLine() override;
    int32_t skipLines(int32_t count) override;
    void rewind() override;

private:
    void computeColumns();
    void computeLine();
    // The source line interpolated across into the row of the line.
    void interpolateAcross(int32_t line, std::vector<uint32_t>& row);
    // Moves the source onto the line and answers it.
    const uint8_t* sourceLine(int32_t line);

    P<IImageScan> m_source;
    int32_t m_targetWidth;
    int32_t m_targetHeight;
    CRect m_window;
    int32_t m_sourceWidth;
    int32_t m_sourceHeight;
    P<IPixelFormat> m_format;
    int32_t m_bytesPerPixel = 0;
    int32_t m_lineIndex = -1;
    // The window's columns: the byte offsets in a source line of each one's
    // left and right pixels, and their weights, the left one in the low 16
    // bits and the right one in the high 16 bits. The first
    // m_fourByteColumns can read their pixels as four bytes inside the line.
    std::vector<int32_t> m_leftOffsets;
    std::vector<int32_t> m_rightOffsets;
    std::vector<uint32_t> m_weights;
    size_t m_fourByteColumns = 0;
    // The upper and lower source lines of the last target line interpolated
    // across: every byte of the window's columns as the weighted sum of its
    // two source bytes, not yet shifted down; a target line weights the two
    // rows. Their source lines, -1 for none.
    std::vector<uint32_t> m_upperRow;
    std::vector<uint32_t> m_lowerRow;
    int32_t m_upperRowLine = -1;
    int32_t m_lowerRowLine = -1;
    std::vector<uint8_t> m_outputLine;
    bool m_lineReady = false;
    bool m_scaling;
};

P<IImageScan> createScalingScan(P<IImageScan> source, CSize targetSize);
// The window of the scaled target only.
P<IImageScan> createScalingScan(P<IImageScan> source, CSize targetSize, const CRect& window);

}
