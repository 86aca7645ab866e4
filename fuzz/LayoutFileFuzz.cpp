// The GUI builder on a layout file of the input, served from memory as
// "layout/main.xml" and also as "layout/part.inc.xml", so that the input may
// include itself. Loading must give the document or one of the framework's
// errors; then the entries "main", "a" and "b" are built on the tests' fake
// window system, under a top-level window and without a parent, each giving
// a window, nothing, or an error. A built window must sit in the parent it
// was built for.
#include "FuzzCheck.h"
#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "support/MemoryStreams.h"
#include "support/ScopedMutexFactory.h"
#include "support/gui/FakeWindowSystem.h"
#include "support/gui/TestWindows.h"

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

// The files and window system of every input.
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
    }
};

void buildEntry(IGUIBuilder& builder, const char* id, IWindow* parent)
{
    try {
        const P<IWindow> window =
            builder.buildComponent(String::fromLatin1Literal(id), parent, PFrail<IValueList>());
        if (window && parent)
            FUZZ_CHECK(window->getParent().get() == parent);
    } catch (const CException&) {
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SFuzzWorld world;
    const std::vector<uint8_t> bytes(data, data + size);
    world.files->setFile("/layout/main.xml", bytes);
    world.files->setFile("/layout/part.inc.xml", bytes);

    const P<CGUIBuilder> builder = adopt(new CGUIBuilder);
    builder->setBaseURI(world.files->uriOf("/layout/").get());
    try {
        builder->loadFile(makeURI(String::fromLatin1Literal("main.xml")).get());
    } catch (const CException&) {
        return 0;
    }
    const P<CTestTopLevelWindow> top = makeWindow<CTestTopLevelWindow>("top");
    top->ensureCore();
    for (const char* id : {"main", "a", "b"}) {
        buildEntry(*builder, id, top.get());
        buildEntry(*builder, id, nullptr);
    }
    return 0;
}
