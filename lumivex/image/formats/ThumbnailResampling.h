// Resampling of 32-bit pixels to a thumbnail's size: a triangle filter
// widened to the reduction, as FreeImage's bilinear rescaling, first along
// the rows and then down the columns. Bytes 0 to 2 of each pixel are
// filtered, and byte 3 too where the alpha is kept; else it becomes 255.
#pragma once

#include "korvo/Geometry.h"

#include <cstdint>
#include <vector>

namespace lvx {

// The picture's own size when both its sides are below `size`, else its
// longest side made `size` and the other in proportion (at least 1), as
// FreeImage_MakeThumbnail.
korvo::CSize thumbnailSizeOf(korvo::CSize picture, int32_t size);

enum class EThumbnailAlpha { opaque, filtered };

// Resamples a picture's rows as they come, from the top, into a thumbnail:
// each row is narrowed when it comes and added into the few thumbnail rows
// it falls under. It holds the thumbnail's sums, never the picture.
class CRowResampler {
public:
    CRowResampler(korvo::CSize sourceSize, korvo::CSize targetSize, EThumbnailAlpha alpha);

    // The next row of the picture, sourceSize.width pixels.
    void addRow(const uint8_t* row);

    // The thumbnail, once every row of the picture was added.
    void writeTo(uint8_t* target, int32_t targetStride) const;

    korvo::CSize targetSize() const { return m_targetSize; }

    // The source pixels each target pixel of a line is made of, and their
    // weights in fixed point.
    struct SContributions {
        std::vector<int32_t> first;
        std::vector<int32_t> count;
        std::vector<int32_t> weights;
        int32_t widest = 0;
    };

private:
    korvo::CSize m_targetSize;
    int m_channels;
    SContributions m_columns;
    SContributions m_rows;
    std::vector<uint16_t> m_narrowed;
    std::vector<int32_t> m_sums;
    int32_t m_nextRow = 0;
    // The first thumbnail row that a row still to come falls under.
    int32_t m_firstOpenRow = 0;
};

void resamplePixels(const uint8_t* source, korvo::CSize sourceSize, int32_t sourceStride, uint8_t* target,
                    korvo::CSize targetSize, int32_t targetStride);

}
