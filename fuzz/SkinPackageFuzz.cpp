// The skin package reader on a skin.xml of the input, served from memory as
// "/skin/skin.xml" beside a 2 x 2 TGA picture "/skin/images/a.tga" that the
// input may name. Reading the info and then the package must give them or
// one of the framework's errors; a package read must answer its look-ups.
#include "FuzzCheck.h"
#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/draw/FontFactory.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageAnimationLoader.h"
#include "korvo/gui/image/TGAImageLoader.h"
#include "korvo/gui/skinned/SkinPackage.h"
#include "support/MemoryStreams.h"
#include "support/ScopedMutexFactory.h"
#include "support/gui/FakeWindowSystem.h"

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

// Every font is the window system's default font.
class CFuzzFontFactory : public CObject, public IFontFactory {
public:
    explicit CFuzzFontFactory(P<IFont> font) : m_font(std::move(font)) {}
    P<IFont> createFont(const String&, int32_t, int32_t, int32_t, int32_t, int32_t) override { return m_font; }

private:
    P<IFont> m_font;
};

// A 2 x 2 picture of 32-bit pixels, stored top-down.
std::vector<uint8_t> smallPicture()
{
    std::vector<uint8_t> bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
    bytes.insert(bytes.end(), 16, 0x80);
    return bytes;
}

// The files, loaders and window system of every input.
struct SFuzzWorld {
    ScopedMutexFactory mutexFactory;
    P<CMemoryStreamFactory> files = adopt(new CMemoryStreamFactory);
    P<CFakeWindowSystem> windowSystem = adopt(new CFakeWindowSystem("fuzz"));
    ScopedDefaultWindowSystem defaultWindowSystem{windowSystem.get()};

    SFuzzWorld()
    {
        windowSystem->log->enabled = false;
        IStreamManager::global = adopt<IStreamManager>(new CStreamManager);
        IStreamManager::global->addStreamFactory(files);
        animationManager = adopt<IAnimationManager>(new CAnimationManager);
        animationManager->addLoader(adopt(new CImageAnimationLoader(adopt(new CTGAImageLoader))));
        fontFactory = adopt(new CFuzzFontFactory(windowSystem->getDefaultFont()));
        files->setFile("/skin/images/a.tga", smallPicture());
    }
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SFuzzWorld world;
    world.files->setFile("/skin/skin.xml", std::vector<uint8_t>(data, data + size));

    const P<skin::CSkinPackageInfo> info = adopt(new skin::CSkinPackageInfo);
    P<skin::ISkinPackage> package;
    try {
        skin::loadSkinPackageInfo(*info, *world.files->uriOf("/skin/"));
        FUZZ_CHECK(info->getName().isNotNull());
        package = info->loadPackage();
    } catch (const CException&) {
        return 0;
    }
    FUZZ_CHECK(package->getInfo().get() == info.get());
    for (const char* setID : {"main", "a", ""}) {
        const PC<skin::ISkinSet> set = package->getSkinSet(String::fromLatin1Literal(setID));
        if (set)
            FUZZ_CHECK(set->getID().equals(String::fromLatin1Literal(setID)));
    }
    return 0;
}
