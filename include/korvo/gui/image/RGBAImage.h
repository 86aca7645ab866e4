// The one picture class: a width, a height, an RGBA pixel format and packed
// rows of pixels without padding (stride = width x bytes per pixel).
//
// The image owns its buffer, or works on memory its maker keeps alive (the
// native drawing wraps its bitmaps' pixels so). Sizes are checked before
// anything is allocated: a negative width, height or bits per pixel, or a
// buffer of more than 2^31 - 1 bytes, is CInvalidArgError. An image of no
// pixels has a null buffer. Images belong to one thread at a time.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <memory>

namespace korvo::gui {

class CRGBAImage : public CObject, public IRGBAImage {
public:
    // Uninitialised pixels in a buffer of its own.
    CRGBAImage(const IRGBAPixelFormat& format, CSize size);
    // Over the caller's buffer of at least the data size (ignored when that
    // is 0; null makes a buffer of its own); the caller keeps it alive for
    // the image's life.
    CRGBAImage(const IRGBAPixelFormat& format, CSize size, uint8_t* externalBuffer);
    // The scan's area, read from the scan's next lines through a converter
    // of the global converter manager (made even when the formats are
    // equal). A scan that ends early is CImageConversionError.
    CRGBAImage(const IRGBAPixelFormat& format, P<IImageScan> scan);
    // A copy of the other image in the format, read through its scan.
    CRGBAImage(const IRGBAPixelFormat& format, IImage& image);
    ~CRGBAImage() override;
    CRGBAImage(const CRGBAImage&) = delete;
    CRGBAImage& operator=(const CRGBAImage&) = delete;

    CSize getSize() const override { return {m_width, m_height}; }
    bool isOpaque() const override { return m_opaque; }
    P<IPixelFormat> getPixelFormat() const override;
    P<IImageScan> createScan(const IPixelFormat* format, const CRect* area,
                             IImageScanConverterFactory* factory) override;
    P<IImageScan> mustCreateScan(const IPixelFormat* format, const CRect* area,
                                 IImageScanConverterFactory* factory) override;
    void setAttachment(IBase* attachment) override;
    P<IBase> getAttachment() const override;

    P<IRGBAPixelFormat> getRGBAPixelFormat() const override;
    const uint8_t* getData() const override { return m_data; }
    uint8_t* getData() override { return m_data; }
    int32_t getDataSize() const override { return m_dataSize; }
    void fill(CColor color, double opacity) override;
    void setAlpha(double opacity) override;
    const uint8_t* getFirstRow() const override { return m_firstRow; }
    uint8_t* getFirstRow() override { return m_firstRow; }
    void setOpaque(bool opaque) override { m_opaque = opaque; }
    void updateOpaque() override;
    int32_t getStride() const override { return m_stride; }
    void mirror() override;
    void flipVertical() override;

private:
    void setUp(const IRGBAPixelFormat& format, CSize size, uint8_t* externalBuffer);
    // Fills the rows from the scan's next lines.
    void copyRows(IImageScan& scan);
    uint8_t* row(int32_t y) { return m_firstRow + int64_t{y} * m_stride; }
    template <class Body>
    void forEachRow(Body body);

    int32_t m_width = 0;
    int32_t m_height = 0;
    P<CRGBAPixelFormat> m_format;
    int32_t m_bytesPerPixel = 0;
    uint8_t* m_data = nullptr;
    int32_t m_dataSize = 0;
    std::unique_ptr<uint8_t[]> m_ownedData;
    uint8_t* m_firstRow = nullptr;
    int32_t m_stride = 0;
    bool m_opaque = false;
    P<IBase> m_attachment;
};

P<IRGBAImage> newRGBAImage(CSize size, const IRGBAPixelFormat& format);
// A converted copy of the image.
P<IRGBAImage> newRGBAImageFrom(IImage& image, const IRGBAPixelFormat& format);
// The scan's next lines as an image.
P<IRGBAImage> createRGBAImageFromScan(P<IImageScan> scan, const IRGBAPixelFormat& format);

}
