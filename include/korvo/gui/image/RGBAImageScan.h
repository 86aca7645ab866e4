// The plain scan of an RGBA image: reads an area of the image's own rows in
// the image's format, without copying. It holds a reference to the image and
// takes the image's first row and stride when it is made, so a vertically
// flipped image is read from its new top row down. The area must lie inside
// the image.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

namespace korvo::gui {

class CRGBAImageScan : public CObject, public IImageScan {
public:
    // The whole image when area is null; an area not inside the image is
    // CInvalidArgError.
    CRGBAImageScan(P<IRGBAImage> image, const CRect* area);

    CRect getRect() const override { return m_area; }
    P<IPixelFormat> getPixelFormat() const override;
    // Null before the first line.
    const uint8_t* getLine(int32_t plane) override;
    int32_t getLineSize(int32_t plane) const override;
    int32_t getLineIndex() const override { return m_lineIndex; }
    bool nextLine() override;
    int32_t skipLines(int32_t count) override;
    void rewind() override { m_lineIndex = -1; }

private:
    P<IRGBAImage> m_image;
    CRect m_area;
    P<IRGBAPixelFormat> m_format;
    uint8_t* m_firstRow;
    int64_t m_areaOffset;
    int32_t m_bytesPerPixel;
    int32_t m_lineIndex = -1;
    int32_t m_lineSize;
    int32_t m_stride;
};

}
