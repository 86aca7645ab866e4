// The GUI builder on the tests' fake window system, its call log switched
// off: a frame of 500 elements (rows of text fields, spaces and size-linked
// groups) is parsed once and built ten times per iteration (the frames are
// released outside the timing), against TinyXML parsing the same file ten
// times. The ratio of the medians is printed at
// the end: building should cost at most three times the parsing.
#include "korvo/StreamManager.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/builder/GUIComponentKinds.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include "support/MedianReporter.h"
#include "support/MemoryStreams.h"
#include "support/ScopedMutexFactory.h"
#include "support/gui/FakeWindowSystem.h"
#include "support/gui/TestWindows.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using namespace benchsupport;

namespace {

constexpr int buildsPerIteration = 10;
// 1 frame + 54 rows of 9 + 1 padded group + 12 fields = 500 elements.
constexpr int rowCount = 54;
constexpr int lastFieldCount = 12;

// A frame holding rows of a group with four fields and four spaces, and a
// padded group of fields.
std::string layoutFile()
{
    std::string text = "<layouts>\n<frame id='main' layout='growvert' text='Bench' opacity='1.0'>\n";
    for (int row = 0; row < rowCount; ++row) {
        text += "  <layoutgroup layout='growhorz' horzgrow='1' sizelink='rows'>\n";
        for (int column = 0; column < 4; ++column) {
            text += "    <textfield id='f" + std::to_string(row) + "_" + std::to_string(column)
                + "' text='Field' horzgrow='1' horzalign='0.5' widthlink='c" + std::to_string(column) + "'/>\n";
            text += "    <space width='4' height='2'/>\n";
        }
        text += "  </layoutgroup>\n";
    }
    text += "  <paddedlayoutgroup width='8' height='8' layout='growhorz'>\n";
    for (int field = 0; field < lastFieldCount; ++field)
        text += "    <textfield text='Last' heightlink='last'/>\n";
    text += "  </paddedlayoutgroup>\n</frame>\n</layouts>\n";
    return text;
}

SMadeElement makeTextField(IComponentBuild& build)
{
    return SMadeElement::component(adopt(new CTestWindow(build.getProperties())));
}

// The window-system table for the life of the object, as the static set-up
// makes it.
struct SWindowSystemTable {
    SWindowSystemTable() { initWindowSystems(); }
    ~SWindowSystemTable() { releaseWindowSystems(); }
    SWindowSystemTable(const SWindowSystemTable&) = delete;
    SWindowSystemTable& operator=(const SWindowSystemTable&) = delete;
};

class CBuilderWorld {
public:
    CBuilderWorld()
    {
        m_system->log->enabled = false;
        IStreamManager::global = adopt<IStreamManager>(new CStreamManager);
        IStreamManager::global->addStreamFactory(m_files);
        registerComponentKind(String::fromLatin1Literal("textfield"), makeTextField);
        m_files->setFile("/layout/bench.xml", text);
        builder->setBaseURI(m_files->uriOf("/layout/").get());
        builder->loadFile(makeURI(String::fromLatin1Literal("bench.xml")).get());
    }
    ~CBuilderWorld()
    {
        unregisterComponentKind(String::fromLatin1Literal("textfield"));
        IStreamManager::global = nullptr;
    }
    CBuilderWorld(const CBuilderWorld&) = delete;
    CBuilderWorld& operator=(const CBuilderWorld&) = delete;

    const std::string text = layoutFile();
    const P<CGUIBuilder> builder = adopt(new CGUIBuilder);

private:
    SWindowSystemTable m_windowSystems;
    ScopedMutexFactory m_mutexFactory;
    P<CFakeWindowSystem> m_system = adopt(new CFakeWindowSystem("bench"));
    ScopedDefaultWindowSystem m_defaultWindowSystem{m_system.get()};
    P<CMemoryStreamFactory> m_files = adopt(new CMemoryStreamFactory);
};

void buildFromParsedFile(benchmark::State& state)
{
    CBuilderWorld world;
    const String id = String::fromLatin1Literal("main");
    std::vector<P<IWindow>> frames;
    for (auto _ : state) {
        for (int build = 0; build < buildsPerIteration; ++build)
            frames.push_back(world.builder->buildComponent(id, nullptr, PFrail<IValueList>()));
        // Taking the windows down is the window model's business, not the build's.
        state.PauseTiming();
        frames.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(buildFromParsedFile)->Unit(benchmark::kMillisecond)->Repetitions(5);

void parseWithTinyXml(benchmark::State& state)
{
    const std::string text = layoutFile();
    for (auto _ : state) {
        for (int build = 0; build < buildsPerIteration; ++build) {
            TiXmlDocument document;
            document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
            benchmark::DoNotOptimize(document.RootElement());
        }
    }
}
BENCHMARK(parseWithTinyXml)->Unit(benchmark::kMillisecond)->Repetitions(5);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "buildFromParsedFile", "parseWithTinyXml", 3.0);
    benchmark::Shutdown();
    return 0;
}
