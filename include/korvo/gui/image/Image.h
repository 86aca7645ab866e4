// Pictures: a size, a pixel format and pixels, read through scans.
//
// IRGBAImage is the one kind that exists: packed pixels of an RGBA format,
// addressed by a first-row pointer and a signed row stride, pixel (x, y) at
// getFirstRow() + y * getStride() + x * bytes per pixel, with straight alpha.
// The opaque flag is a promise to drawing code that no pixel is transparent;
// only setOpaque, updateOpaque, fill and setAlpha change it, writing pixels
// does not. An image belongs to one thread at a time.
#pragma once

#include "korvo/Color.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/image/ImageScan.h"
#include "korvo/gui/image/PixelFormat.h"

#include <cstdint>

namespace korvo::gui {

class IImageScanConverterFactory;

class IImage : public virtual IBase {
public:
    virtual CSize getSize() const = 0;
    virtual bool isOpaque() const = 0;
    virtual P<IPixelFormat> getPixelFormat() const = 0;
    // A scan over the area (null: the whole image), which must lie inside the
    // image (else CInvalidArgError), in the wanted format: the plain scan when
    // the formats are equal, else a converter from the factory, or from the
    // global converter manager when no factory is given. Null when no
    // converter exists.
    virtual P<IImageScan> createScan(const IPixelFormat* format, const CRect* area,
                                     IImageScanConverterFactory* factory) = 0;
    // As createScan, but CImageConversionError instead of null.
    virtual P<IImageScan> mustCreateScan(const IPixelFormat* format, const CRect* area,
                                         IImageScanConverterFactory* factory) = 0;
    // Keeps a reference to the object (null drops the one held) for the
    // image's life.
    virtual void setAttachment(IBase* attachment) = 0;
    virtual P<IBase> getAttachment() const = 0;
};

class IRGBAImage : public virtual IImage {
public:
    virtual P<IRGBAPixelFormat> getRGBAPixelFormat() const = 0;
    // The buffer's start; null for an empty image.
    virtual const uint8_t* getData() const = 0;
    virtual uint8_t* getData() = 0;
    virtual int32_t getDataSize() const = 0;
    // Every pixel becomes the colour with the opacity (0 to 1) as its alpha;
    // opaque afterwards when the opacity is 1.
    virtual void fill(CColor color, double opacity) = 0;
    // Every pixel's alpha becomes the opacity (0 to 1), the colour stays;
    // opaque afterwards when the opacity is 1.
    virtual void setAlpha(double opacity) = 0;
    virtual const uint8_t* getFirstRow() const = 0;
    virtual uint8_t* getFirstRow() = 0;
    virtual void setOpaque(bool opaque) = 0;
    // Opaque when the format has no alpha or every pixel's alpha is full.
    virtual void updateOpaque() = 0;
    // Bytes from one row to the next lower one; negative after flipVertical.
    virtual int32_t getStride() const = 0;
    // Reverses every row.
    virtual void mirror() = 0;
    // Turns the image upside down by its addressing alone: no pixel moves,
    // getData stays; a second call restores the first addressing.
    virtual void flipVertical() = 0;
};

}
