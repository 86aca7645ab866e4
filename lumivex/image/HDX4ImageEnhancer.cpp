#include "lumivex/image/HDX4ImageEnhancer.h"

#include "lumivex/image/PictureImage.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include "winapi/kernel32.h"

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
    return createWith(loadEntryPoint(libraryName));
}

P<IImageEnhancer> CHDX4ImageEnhancer::createWith(hdx4::GetClassObjectFunction getClassObject)
{
    const P<CHDX4ImageEnhancer> enhancer = korvo::adopt(new CHDX4ImageEnhancer);
    enhancer->init(getClassObject);
    return enhancer;
}

hdx4::GetClassObjectFunction CHDX4ImageEnhancer::loadEntryPoint(const char* library)
{
    const HMODULE module = LoadLibraryA(library);
    if (!module)
        fail("Error loading image processor dll.");
    return reinterpret_cast<hdx4::GetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"));
}

CHDX4ImageEnhancer::CHDX4ImageEnhancer() : m_pixelFormat(newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24))
{
}

CHDX4ImageEnhancer::~CHDX4ImageEnhancer()
{
    if (m_imageBuffer)
        m_imageBuffer->Release();
    if (m_imageObject)
        m_imageObject->Release();
    if (m_enhancerObject)
        m_enhancerObject->Release();
    if (m_processor)
        m_processor->Release();
}

void CHDX4ImageEnhancer::init(hdx4::GetClassObjectFunction getClassObject)
{
    check(createProcessor(getClassObject), "Error creating image processor object.");
    // What a failed call left in its result is not trusted.
    hdx4::IEnhancer* enhancerObject = nullptr;
    if (FAILED(m_processor->createEnhancer(hdx4::iidEnhancer, &enhancerObject)) || !enhancerObject)
        fail("Error creating image enhancer object.");
    m_enhancerObject = enhancerObject;
    hdx4::IImage* imageObject = nullptr;
    if (FAILED(m_processor->createImage(&imageObject)) || !imageObject)
        fail("Error creating image object.");
    m_imageObject = imageObject;
    check(m_imageObject->setPixelFormat(hdx4::formatBGRA32), "Error setting image pixel format.");
    // A library without the buffer face works in its own buffer.
    void* imageBuffer = nullptr;
    if (SUCCEEDED(m_imageObject->QueryInterface(hdx4::iidImageBuffer, &imageBuffer)) && imageBuffer)
        m_imageBuffer = static_cast<hdx4::IImageBuffer*>(imageBuffer);
}

HRESULT CHDX4ImageEnhancer::createProcessor(hdx4::GetClassObjectFunction getClassObject)
{
    if (!getClassObject)
        return E_FAIL;
    void* classObject = nullptr;
    const HRESULT got = getClassObject(hdx4::clsidProcessor, hdx4::iidClassFactory, &classObject);
    if (FAILED(got))
        return got;
    if (!classObject)
        return E_FAIL;
    auto* factory = static_cast<hdx4::IClassFactory*>(classObject);
    void* processor = nullptr;
    const HRESULT created = factory->CreateInstance(nullptr, hdx4::iidProcessor, &processor);
    factory->Release();
    if (FAILED(created))
        return created;
    if (!processor)
        return E_FAIL;
    m_processor = static_cast<hdx4::IProcessor*>(processor);
    return S_OK;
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
        check(m_imageObject->setSize(size.width, size.height), "Error changing image size.");
    const P<IImageScan> scan = image.mustCreateScan(m_pixelFormat.get(), nullptr, nullptr);
    for (int32_t row = 0; row < size.height && scan->nextLine(); ++row)
        check(m_imageObject->writeRow(row, scan->getLine(0)), "Error writing image data.");
    const int32_t processing = m_modeFlag ? hdx4::parameterFullOptimization : hdx4::parameterToneOnly;
    check(m_enhancerObject->setParameters(0, processing, 0, 0, 0, 0), "Error setting processing parameters.");
    check(m_enhancerObject->process(m_imageObject), "Error processing image.");
    const int32_t rowBytes = size.width * 4;
    uint8_t* destination = result->getFirstRow();
    for (int32_t row = 0; row < size.height; ++row, destination += result->getStride())
        check(m_imageObject->readRow(row, destination, rowBytes, rowBytes, 0), "Error reading image data.");
    // The library keeps the alpha bytes.
    result->setOpaque(image.isOpaque());
    return result;
}

}
