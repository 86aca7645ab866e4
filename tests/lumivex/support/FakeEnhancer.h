// The enhancer's double, which the tests of operations and histories and
// the window tests share: it stands in for the enhancement library in the
// tool manager. It needs none of the picture tools' headers (FreeImage's
// types clash with the layer's windows.h in the window tests).
#pragma once

#include "lumivex/image/ImageEnhancer.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace historytest {

// The working image's format, in which the real enhancer works too.
inline korvo::P<korvo::gui::CRGBAPixelFormat> enhancedFormat()
{
    return korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

// Lifts every colour byte by 16 (capped), in place in a picture of its
// working format as the real one; counts its calls (inPlaceCalls those
// that worked in place), can throw its error or find no memory for the
// picture, as the real one.
class CFakeEnhancer : public korvo::CObject, public lvx::IImageEnhancer {
public:
    void setModeFlag(bool) override {}
    bool getModeFlag() override { return true; }
    korvo::P<korvo::gui::IImage> enhance(korvo::gui::IImage& image) override
    {
        ++calls;
        fail();
        const auto result = korvo::gui::newRGBAImageFrom(image, *enhancedFormat());
        lift(*result);
        return result;
    }
    bool enhanceInPlace(korvo::gui::IImage& image) override
    {
        auto* pixels = korvo::cast<korvo::gui::IRGBAImage>(&image);
        if (!pixels || pixels->getStride() != image.getSize().width * 4
            || !korvo::gui::CRGBAPixelFormat(*enhancedFormat()).equals(pixels->getRGBAPixelFormat().get()))
            return false;
        ++calls;
        ++inPlaceCalls;
        fail();
        lift(*pixels);
        return true;
    }
    korvo::P<korvo::gui::IRGBAPixelFormat> getPixelFormat() override { return enhancedFormat(); }

    int32_t calls = 0;
    int32_t inPlaceCalls = 0;
    bool throws = false;
    bool refusesMemory = false;

private:
    void fail() const
    {
        if (throws)
            throw korvo::CError(korvo::String("enhancer failed"));
        if (refusesMemory)
            throw std::bad_alloc();
    }

    static void lift(korvo::gui::IRGBAImage& picture)
    {
        uint8_t* pixels = picture.getFirstRow();
        for (int32_t i = 0; i < picture.getDataSize(); ++i) {
            if (i % 4 != 3)
                pixels[i] = static_cast<uint8_t>(std::min(255, pixels[i] + 16));
        }
    }
};

// The tool manager's enhancer replaced by a fake for the object's lifetime.
class ScopedFakeEnhancer {
public:
    ScopedFakeEnhancer() : m_previous(lvx::CToolManager::getInstance()->imageEnhancer)
    {
        lvx::CToolManager::getInstance()->imageEnhancer = enhancer;
    }
    ~ScopedFakeEnhancer() { lvx::CToolManager::getInstance()->imageEnhancer = m_previous; }
    ScopedFakeEnhancer(const ScopedFakeEnhancer&) = delete;
    ScopedFakeEnhancer& operator=(const ScopedFakeEnhancer&) = delete;

    korvo::P<CFakeEnhancer> enhancer = korvo::adopt(new CFakeEnhancer);

private:
    korvo::P<lvx::IImageEnhancer> m_previous;
};

}
