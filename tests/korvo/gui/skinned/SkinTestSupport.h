// What the skin tests share: a package folder on the disk whose files the
// tests write, TGA pictures made by code, the animation manager over the TGA
// loader, and a font factory and default font that record what is asked.
#pragma once

#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/draw/FontFactory.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageAnimationLoader.h"
#include "korvo/gui/image/TGAImageLoader.h"
#include "korvo/gui/skinned/SkinPackage.h"
#include "korvo/gui/window/WindowSystemTable.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "korvo/windows/System.h"

#include "korvo/gui/image/TGATestFiles.h"
#include "korvo/gui/window/TestWindowSystem.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace skintest {

// The font gives back the values it was made with and measures nothing, so a test can read from it
// what the skin reader asked for.
class CFakeFont : public korvo::CObject, public korvo::gui::IFont {
public:
    CFakeFont(const korvo::String& faceName, int32_t height, int32_t style, int32_t antialiasMode)
        : m_faceName(faceName)
        , m_height(height)
        , m_style(style)
        , m_antialiasMode(antialiasMode)
    {
    }

    korvo::String getFaceName() const override { return m_faceName; }
    int32_t getStyle() const override { return m_style; }
    int32_t getAntialiasMode() const override { return m_antialiasMode; }
    int32_t getHeight() const override { return m_height; }
    // The ascent is the height as given, so it is negative for a font made with a negative height.
    int32_t getAscent() const override { return m_height; }
    int32_t getDescent() const override { return 0; }
    int32_t getExternalLeading() const override { return 0; }
    korvo::P<korvo::gui::IFont> createDerivedFont(int32_t, int32_t, int32_t, int32_t) const override
    {
        // Deriving a font is not supported, and the exception makes a test that comes to need it
        // fail at once.
        throw korvo::CMethodNotImplementedError(korvo::String::fromLatin1Literal("createDerivedFont"));
    }

private:
    korvo::String m_faceName;
    int32_t m_height;
    int32_t m_style;
    int32_t m_antialiasMode;
};

class CFakeFontFactory : public korvo::CObject, public korvo::gui::IFontFactory {
public:
    korvo::P<korvo::gui::IFont> createFont(const korvo::String& faceName, int32_t height, int32_t style,
                                           int32_t antialiasMode, int32_t, int32_t) override
    {
        // The default font is made without the factory and so is not counted here.
        ++created;
        return korvo::adopt(new CFakeFont(faceName, height, style, antialiasMode));
    }
    int created = 0;
};

// A window system whose default font is "Fallback Sans", 13 pixels.
class CDefaultFontWindowSystem : public korvotest::CTestWindowSystem {
public:
    korvo::P<korvo::gui::IFont> getDefaultFont() override
    {
        // Each call makes a new font object, so tests have to compare its values and not its
        // address.
        return korvo::adopt(new CFakeFont(korvo::String::fromLatin1Literal("Fallback Sans"), 13, 0, -1));
    }
};

// A w x h TGA picture of opaque white pixels.
inline std::vector<uint8_t> tgaPicture(uint16_t width, uint16_t height)
{
    tgatest::STGAFile file;
    file.width = width;
    file.height = height;
    // A pixel takes four bytes, so a 16 x 8 picture has 512. The product starts from a size_t
    // because two large uint16_t values would be multiplied as int and could overflow.
    file.pixelData = std::vector<uint8_t>(size_t{width} * height * 4, 0xFF);
    return file.bytes();
}

// The globals a package reading needs, set for the life of the fixture.
class SkinPackageFixture : public testing::Test {
protected:
    SkinPackageFixture()
    {
        // The members are built before this body runs, so the mutex factory and the system are
        // already in place when the managers are made.
        korvo::IStreamManager::global = korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager);
        korvo::IStreamManager::global->addStreamFactory(korvo::adopt(new korvo::win32::CDiskStreamFactory));
        korvo::gui::animationManager =
            korvo::adopt<korvo::gui::IAnimationManager>(new korvo::gui::CAnimationManager);
        korvo::gui::animationManager->addLoader(
            korvo::adopt(new korvo::gui::CImageAnimationLoader(korvo::adopt(new korvo::gui::CTGAImageLoader))));
        // The factory is shared with the member, so a test can still reach it through fonts.
        korvo::gui::fontFactory = fonts;
        korvo::gui::defaultWindowSystem = korvo::adopt(new CDefaultFontWindowSystem);
    }
    ~SkinPackageFixture() override
    {
        // The globals are cleared in the reverse order of their setting, while the system, the
        // mutex factory and the folder still exist; those members go after this body.
        korvo::gui::defaultWindowSystem = nullptr;
        korvo::gui::fontFactory = nullptr;
        korvo::gui::animationManager = nullptr;
        korvo::IStreamManager::global = nullptr;
    }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = folder.path() / name;
        // A name may contain folders, as in "images/button.tga", and opening a stream does not
        // create them.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is read. Binary mode keeps line breaks and zero bytes as they are,
        // and an existing file is replaced, which lets a test write skin.xml again in a loop.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void writePicture(const std::string& name, uint16_t width, uint16_t height) const
    {
        const std::vector<uint8_t> bytes = tgaPicture(width, height);
        writeFile(name, std::string(bytes.begin(), bytes.end()));
    }
    void writeSkin(const std::string& text) const { writeFile("skin.xml", text); }

    korvo::P<korvo::IURI> folderURI() const
    {
        // The slash at the end marks the path as a folder; without it, resolving a relative name
        // would replace the last part of the path.
        return korvo::ISystem::global->nativePathToURI(testsupport::fromUtf8(folder.path().string() + "/"));
    }

    korvo::P<korvo::gui::skin::CSkinPackageInfo> readInfo() const
    {
        const auto info = korvo::adopt(new korvo::gui::skin::CSkinPackageInfo);
        // The file is read again on each call, and errors of the reader pass through to the
        // caller.
        korvo::gui::skin::loadSkinPackageInfo(*info, *folderURI());
        return info;
    }
    // The description of the parse error that reading the package raises;
    // fails the test when it raises none.
    std::string packageError() const
    {
        // Loading reads the info first, so a parse error in either step is caught here.
        try {
            loadPackage();
        } catch (const korvo::CParseError& error) {
            return testsupport::utf8(error.getDescription());
        }
        ADD_FAILURE() << "no parse error";
        return {};
    }
    // The info is held by a temporary that ends with this statement, so the package has to work
    // without the caller keeping the info.
    korvo::P<korvo::gui::skin::ISkinPackage> loadPackage() const { return readInfo()->loadPackage(); }

    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top, so the mutex factory outlives the system and the folder.
    testsupport::ScopedMutexFactory mutexFactory;
    testsupport::ScopedGlobalSystem globalSystem{korvo::adopt(new korvo::win32::CSystem)};
    testsupport::TemporaryFolder folder;
    korvo::P<CFakeFontFactory> fonts = korvo::adopt(new CFakeFontFactory);
};

}
