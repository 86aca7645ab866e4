#include "lumivex/image/HDX4ImageEnhancer.h"

#include "lumivex/image/PictureImage.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

namespace lvx {

using korvo::P;
using namespace korvo::gui;

namespace {

constexpr int32_t smallestSide = 4;

[[noreturn]] void fail(const char* step)
{
    throw korvo::CError(korvo::String(step));
}

void check(HRESULT result, const char* step)
{
    if (FAILED(result))
        fail(step);
}

}

P<IImageEnhancer> CHDX4ImageEnhancer::create()
{
    return createWith(loadEntryPoint(hdx4::libraryName));
}

P<IImageEnhancer> CHDX4ImageEnhancer::createWith(hdx4::GetClassObjectFunction getClassObject)
{
    const P<CHDX4ImageEnhancer> enhancer = korvo::adopt(new CHDX4ImageEnhancer);
    enhancer->init(getClassObject);
    return enhancer;
}

hdx4::GetClassObjectFunction CHDX4ImageEnhancer::loadEntryPoint(const char* library)
{
    const hdx4::SEntryPoint entryPoint = hdx4::loadEntryPoint(library);
    if (!entryPoint.loaded)
        fail("Error loading image processor dll.");
    return entryPoint.getClassObject;
}

CHDX4ImageEnhancer::CHDX4ImageEnhancer() : m_pixelFormat(newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24))
{
}

CHDX4ImageEnhancer::~CHDX4ImageEnhancer()
{
    if (m_imageBuffer)
        m_imageBuffer->Release();
}

void CHDX4ImageEnhancer::init(hdx4::GetClassObjectFunction getClassObject)
{
    m_objects = std::make_unique<hdx4::CLibraryObjects>(getClassObject);
    switch (m_objects->failedStep()) {
    case hdx4::EObjectStep::processor:
        fail("Error creating image processor object.");
    case hdx4::EObjectStep::enhancer:
        fail("Error creating image enhancer object.");
    case hdx4::EObjectStep::image:
        fail("Error creating image object.");
    case hdx4::EObjectStep::none:
        break;
    }
    check(m_objects->image()->setPixelFormat(hdx4::formatBGRA32), "Error setting image pixel format.");
    // A library without the buffer face works in its own buffer.
    void* imageBuffer = nullptr;
    if (SUCCEEDED(m_objects->image()->QueryInterface(hdx4::iidImageBuffer, &imageBuffer)) && imageBuffer)
        m_imageBuffer = static_cast<hdx4::IImageBuffer*>(imageBuffer);
}

P<IImage> CHDX4ImageEnhancer::enhance(IImage& image)
{
    const korvo::CSize size = image.getSize();
    if (size.width < smallestSide || size.height < smallestSide)
        return newRGBAImageFrom(image, *m_pixelFormat);
    // The result's rows (packed, running downwards) are the library's
    // picture where it can borrow them: it is written, processed and read
    // in place, without a second picture.
    const P<IRGBAImage> result = newPictureImage(size, *m_pixelFormat);
    if (m_imageBuffer)
        check(m_imageBuffer->borrowPixels(result->getFirstRow(), size.width, size.height),
              "Error changing image size.");
    else
        check(m_objects->image()->setSize(size.width, size.height), "Error changing image size.");
    const P<IImageScan> scan = image.mustCreateScan(m_pixelFormat.get(), nullptr, nullptr);
    for (int32_t row = 0; row < size.height && scan->nextLine(); ++row)
        check(m_objects->image()->writeRow(row, scan->getLine(0)), "Error writing image data.");
    process();
    const int32_t rowBytes = size.width * 4;
    uint8_t* destination = result->getFirstRow();
    for (int32_t row = 0; row < size.height; ++row, destination += result->getStride())
        check(m_objects->image()->readRow(row, destination, rowBytes, rowBytes, 0), "Error reading image data.");
    // The library keeps the alpha bytes.
    result->setOpaque(image.isOpaque());
    return result;
}

bool CHDX4ImageEnhancer::enhanceInPlace(IImage& image)
{
    auto* pixels = korvo::cast<IRGBAImage>(&image);
    const korvo::CSize size = image.getSize();
    if (!m_imageBuffer || !pixels || size.width < smallestSide || size.height < smallestSide
        || pixels->getStride() != size.width * 4
        || !CRGBAPixelFormat(*m_pixelFormat).equals(pixels->getRGBAPixelFormat().get()))
        return false;
    // The borrowed rows are the library's picture as they stand, and it
    // changes them only once its plan is made.
    check(m_imageBuffer->borrowPixels(pixels->getFirstRow(), size.width, size.height), "Error changing image size.");
    process();
    return true;
}

void CHDX4ImageEnhancer::process()
{
    const int32_t processing = m_modeFlag ? hdx4::parameterFullOptimization : hdx4::parameterToneOnly;
    check(m_objects->enhancer()->setParameters(0, processing, 0, 0, 0, 0), "Error setting processing parameters.");
    check(m_objects->enhancer()->process(m_objects->image()), "Error processing image.");
}

}
