// What the program's start-up gives the picture code, for every test of
// this program: FreeImage initialised, and the global scan converter manager
// with the RGBA factory (the GUI package makes it).
#include "lumivex/image/formats/FreeImageStartup.h"

#include "korvo/gui/image/ImageTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class PictureEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        lvx::initialiseFreeImage();
        m_converters = std::make_unique<imagetest::ScopedConverterManager>();
    }
    void TearDown() override { m_converters.reset(); }

private:
    std::unique_ptr<imagetest::ScopedConverterManager> m_converters;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new PictureEnvironment);

}
