// The test program's own process-wide tool manager, made once before the
// first test inside a private home, so that its history manager reads no
// registry and makes no database folder of the user running the tests.
// Tests then find it made, whatever system service they install.
//
// Without the enhancement library beside the test program the manager is
// made all the same, with an enhancer that fails each optimization with the
// library's loading error: only the tests that optimize fail then.
#include "lumivex/support/PlatformDiskServices.h"

#include "lumivex/tools/ToolManager.h"

#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

using korvo::P;

class CUnloadedImageEnhancer : public korvo::CObject, public lvx::IImageEnhancer {
public:
    explicit CUnloadedImageEnhancer(korvo::String error) : m_error(std::move(error)) {}

    void setModeFlag(bool modeFlag) override { m_modeFlag = modeFlag; }
    bool getModeFlag() override { return m_modeFlag; }
    P<korvo::gui::IImage> enhance(korvo::gui::IImage&) override { throw korvo::CError(m_error); }
    P<korvo::gui::IRGBAPixelFormat> getPixelFormat() override { return m_pixelFormat; }

private:
    korvo::String m_error;
    bool m_modeFlag = true;
    P<korvo::gui::IRGBAPixelFormat> m_pixelFormat = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
};

lvx::CToolManager::SToolFactories testFactories()
{
    lvx::CToolManager::SToolFactories factories = lvx::CToolManager::SToolFactories::standard();
    factories.createImageEnhancer = [standard = factories.createImageEnhancer]() -> P<lvx::IImageEnhancer> {
        try {
            return standard();
        } catch (const korvo::CException& error) {
            std::cerr << "The enhancement library did not load: the tests that optimize fail.\n";
            return korvo::adopt(new CUnloadedImageEnhancer(error.getDescription()));
        }
    };
    return factories;
}

class ProcessToolManager : public testing::Environment {
public:
    void SetUp() override
    {
        const historytest::ScopedPlatformDiskServices services;
        lvx::CToolManager::getInstance(lvx::CToolManager::programHolder(), testFactories());
    }
};

[[maybe_unused]] testing::Environment* const processToolManager =
    testing::AddGlobalTestEnvironment(new ProcessToolManager);

}
